// SPDX-License-Identifier: MIT
// The drive box beside a mount that does not answer: the window opens all the same. The
// window is opened in a process of its own, under a time limit, so that a regression shows
// as a failure and never as a test that hangs.
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <cstdio>

#include "platform/vcl/qt/QtControls.h"
#include "tests/support/Mounts.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/qt/UiTests.h"
#include "tests/vcl/qt/WindowFixture.h"

namespace hizuke::test {
namespace {

// Far more than the window takes to open; reached only when it waits on the mount.
constexpr double kOpenLimitSeconds = 10;

class DrivesTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowOpensBesideAMountThatDoesNotAnswer() {
    TestMount mount(FileSystemKind::Bindfs);
    if (!mount.Mounted()) QSKIP(mount.WhyNot().c_str());
    const pid_t daemon = mount.DaemonPid();
    QVERIFY2(daemon > 0, "no bindfs daemon found for the mount");
    const TempFolder start;
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    ProgramResult probe;
    ProgramResult opened;
    {
      const StoppedProcess stopped(daemon);
      QVERIFY(stopped.Stopped());
      // The mount does hang: a look at a name in it gets no answer.
      probe = RunProgram({"/usr/bin/stat", mount.Path() + "/probe"}, "/", {.Seconds = 0.5});
      opened = RunProgram({program, "OpenWindow"}, start.Path(), {.Seconds = kOpenLimitSeconds});
    }
    QVERIFY2(probe.TimedOut, "the stopped daemon still answers");
    QVERIFY2(!opened.TimedOut, "the window did not open while a mount hung");
    QCOMPARE(opened.ExitCode, 0);
    QVERIFY2(opened.Out.find("drive " + mount.Path() + "\n") != std::string::npos,
             opened.Out.c_str());
    QVERIFY(opened.Out.find("opened\n") != std::string::npos);
  }
};

}  // namespace

std::unique_ptr<QObject> MakeDrivesTest() { return std::make_unique<DrivesTest>(); }

int OpenWindowAndListDrives() {
  TForm1 form;
  form.Show();
  if (!QTest::qWaitForWindowExposed(&WindowOf(form))) return 1;
  const auto& box = dynamic_cast<const QComboBox&>(QtWidgetOf(*form.DriveComboBox1));
  if (box.count() != static_cast<int>(form.DriveComboBox1->Drives().size())) return 1;
  for (const TDrive& drive : form.DriveComboBox1->Drives()) {
    std::printf("drive %s\n", drive.Root.c_str());
  }
  std::printf("opened\n");
  return 0;
}

}  // namespace hizuke::test

#include "DrivesTest.moc"
