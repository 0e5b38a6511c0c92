// SPDX-License-Identifier: MIT
// The window's tests, one Qt Test class per area; the first argument names the class, the
// rest go to Qt Test. Every class runs under the program's own application object. "OpenWindow"
// and "HungVolume" use the window alone, for a test that runs it in a process of its own.
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "platform/vcl/Application.h"
#include "tests/support/TestLanguage.h"
#include "tests/vcl/qt/UiTests.h"

int main(int argc, char** argv) {
  const std::map<std::string, std::function<std::unique_ptr<QObject>()>> classes = {
      {"Layout", [] { return hizuke::test::MakeLayoutTest(); }},
      {"Lists", [] { return hizuke::test::MakeListsTest(); }},
      {"Runs", [] { return hizuke::test::MakeRunsTest(); }},
      {"Closing", [] { return hizuke::test::MakeClosingTest(); }},
      {"Drives", [] { return hizuke::test::MakeDrivesTest(); }},
      {"Scale", [] { return hizuke::test::MakeScaleTest(); }},
  };
  const bool openWindow = argc == 2 && std::strcmp(argv[1], "OpenWindow") == 0;
  const bool hungVolume = argc == 4 && std::strcmp(argv[1], "HungVolume") == 0;
  if (argc < 2 || (classes.count(argv[1]) == 0 && !openWindow && !hungVolume)) {
    std::fprintf(stderr, "usage: %s Layout|Lists|Runs|Closing|Drives|Scale [Qt Test options]\n",
                 argv[0]);
    std::fprintf(stderr, "       %s OpenWindow\n", argv[0]);
    std::fprintf(stderr, "       %s HungVolume MOUNT DAEMON-PID\n", argv[0]);
    return 2;
  }
  // Before the application, which takes its locale from the environment.
  if (!hizuke::test::StartInTestLanguage()) return 1;
  hizuke::TApplication application;
  hizuke::Application->Initialize(argv[0]);
  if (openWindow) return hizuke::test::OpenWindowAndListDrives();
  if (hungVolume) return hizuke::test::UseTheWindowOnAHungVolume(argv[2], std::atoi(argv[3]));
  std::unique_ptr<QObject> tests = classes.at(argv[1])();
  argv[1] = argv[0];
  return QTest::qExec(tests.get(), argc - 1, argv + 1);
}
