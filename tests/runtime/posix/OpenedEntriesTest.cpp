// SPDX-License-Identifier: MIT
// An open alone can act: a FIFO lets its waiting writer on, a device may arm a watchdog or
// rewind a tape. A run looks at such an entry (an O_PATH descriptor opens nothing) but never
// opens it, and says it cannot be opened. Told by strace, where it is installed: every open
// the program makes is looked at.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

constexpr const char* kStrace = "/usr/bin/strace";

// One openat of strace's log: `openat(AT, "NAME", FLAGS[, MODE]) = RESULT`.
struct Open {
  std::string At, Name, Flags, Result;
};

std::optional<Open> OpenIn(const std::string& line) {
  const std::size_t call = line.find("openat(");
  const std::size_t quote = line.find('"', call);
  const std::size_t end = line.find('"', quote + 1);
  const std::size_t result = line.rfind(" = ");
  if (call == std::string::npos || quote == std::string::npos || end == std::string::npos ||
      result == std::string::npos) {
    return std::nullopt;
  }
  const std::size_t at = call + 7;
  const std::size_t flags = end + 3;
  const std::size_t flagsEnd = line.find_first_of(",)", flags);
  return Open{line.substr(at, line.find(',', at) - at), line.substr(quote + 1, end - quote - 1),
              line.substr(flags, flagsEnd - flags), line.substr(result + 3)};
}

// The entries that each open of the log opened for more than a look: an O_PATH open opens
// nothing, and a reopen through /proc/self/fd opens what the descriptor it names holds.
std::multiset<std::string> OpenedForReading(const std::string& log) {
  std::multiset<std::string> opened;
  std::map<std::string, std::string> held;  // by descriptor: what an O_PATH open named
  std::string descriptors;                  // the descriptor of /proc/self/fd
  std::ifstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const auto open = OpenIn(line);
    if (!open) continue;
    if (open->Name == "/proc/self/fd") {
      descriptors = open->Result;
    } else if (open->Flags.find("O_PATH") != std::string::npos) {
      held[open->Result] = open->Name;
    } else {
      opened.insert(open->At == descriptors ? held[open->Name] : open->Name);
    }
  }
  return opened;
}

TEST(OpenedEntriesTest, NoFifoSocketOrDeviceIsEverOpened) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  folder.MakeFifo("fifo.jpg");
  folder.MakeSocket("sock.jpg");
  folder.MakeSymlink("null.jpg", "/dev/null");
  folder.MakeSymlink("zero.jpg", "/dev/zero");
  folder.WriteFile("b.txt", "TimeDate:0\r");
  folder.MakeSymlink("link.jpg", "b.txt");
  Names hostile = {"fifo.jpg", "sock.jpg", "null.jpg", "zero.jpg", "/dev/null", "/dev/zero"};
  // The suite runs as root, which may make a device node of its own.
  if (mknod(folder.PathOf("tty.jpg").c_str(), S_IFCHR | 0600, makedev(5, 0)) == 0) {
    hostile.push_back("tty.jpg");
  }
  for (const Names& words : {Names{"-n", "-k"}, Names{"-k"}}) {
    const std::string log = folder.Path() + ".strace";
    Names argv = {kStrace, "-f", "-qq",          "-e", "trace=open,openat,openat2",
                  "-o",    log,  HIZUKE_CLI_PATH};
    argv.insert(argv.end(), words.begin(), words.end());
    argv.insert(argv.end(), {"short-to-long", folder.Path()});
    // The leak checker cannot work under a tracer.
    const auto run = test::RunProgram(argv, "/", {60, 0, {"ASAN_OPTIONS=detect_leaks=0"}});
    SCOPED_TRACE(words.front());
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    for (const std::string& name : hostile) {
      if (name[0] == '/') continue;
      EXPECT_NE(run.Err.find("ﾌｧｲﾙ " + folder.PathOf(name) + " は開けません"), std::string::npos)
          << name << "\n"
          << run.Err;
    }
    const std::multiset<std::string> opened = OpenedForReading(log);
    std::remove(log.c_str());
    for (const std::string& name : hostile) EXPECT_EQ(opened.count(name), 0u) << name;
    // What is read is opened: the file, and the link's target through the link.
    EXPECT_GE(opened.count("a.jpg"), 1u);
    EXPECT_GE(opened.count("link.jpg"), 1u);
  }
}

}  // namespace
}  // namespace hizuke
