// SPDX-License-Identifier: MIT
// An open alone can act: a FIFO lets its waiting writer on, a device may arm a watchdog or
// rewind a tape. A run never opens such an entry (the kernel refuses it to an open that takes
// regular files only, or an O_PATH descriptor looks at it without opening it), and says it
// cannot be opened. Told by strace, where it is installed: every open the program makes is
// looked at.
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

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

// One open of strace's log: `openat(AT, "NAME", FLAGS[, MODE]) = RESULT`, or
// `openat2(AT, "NAME", {flags=FLAGS, resolve=R}, SIZE) = RESULT`.
struct Open {
  std::string At, Name, Flags, Result;
};

std::optional<Open> OpenIn(const std::string& line) {
  std::size_t call = line.find("openat(");
  std::size_t at = call + 7;
  if (call == std::string::npos) {
    call = line.find("openat2(");
    at = call + 8;
  }
  const std::size_t quote = line.find('"', call);
  const std::size_t end = line.find('"', quote + 1);
  const std::size_t result = line.rfind(" = ");
  if (call == std::string::npos || quote == std::string::npos || end == std::string::npos ||
      result == std::string::npos) {
    return std::nullopt;
  }
  std::size_t flags = end + 3;
  if (line.compare(flags, 7, "{flags=") == 0) flags += 7;
  const std::size_t flagsEnd = line.find_first_of(",)}", flags);
  return Open{line.substr(at, line.find(',', at) - at), line.substr(quote + 1, end - quote - 1),
              line.substr(flags, flagsEnd - flags), line.substr(result + 3)};
}

// openat2's flag for regular files only, as strace shows it (by name where it knows it).
bool TakesRegularFilesOnly(const Open& open) {
  return open.Flags.find("OPENAT2_REGULAR") != std::string::npos ||
         open.Flags.find("0x100000000") != std::string::npos;
}

bool IsLook(const Open& open) { return open.Flags.find("O_PATH") != std::string::npos; }

// Whether this kernel has openat2's flag for regular files only (bit 32 of the flags): it
// refuses the folder at `path` with EFTYPE, where a kernel without it refuses the flag.
bool KernelOpensRegularOnly(const std::string& path) {
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC | (std::uint64_t{1} << 32);
  const long fd = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (fd >= 0) close(static_cast<int>(fd));
  return fd < 0 && errno == 134;
}

// What the opens of the log did to each entry they named: opened it for more than a look
// (an open that takes regular files only opens nothing where it fails, and a reopen through
// /proc/self/fd opens what the descriptor it names holds), or looked at it (an O_PATH open,
// which opens nothing).
struct Opens {
  std::multiset<std::string> Read, Looked;
};

Opens OpensIn(const std::string& log) {
  Opens opens;
  std::map<std::string, std::string> held;  // by descriptor: what an O_PATH open named
  std::string descriptors;                  // the descriptor of /proc/self/fd
  std::ifstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const auto open = OpenIn(line);
    if (!open) continue;
    if (open->Name == "/proc/self/fd") {
      descriptors = open->Result;
    } else if (IsLook(*open)) {
      held[open->Result] = open->Name;
      // An entry of the folder, named by its name alone; not the folder's own path.
      if (open->Name.find('/') == std::string::npos) opens.Looked.insert(open->Name);
    } else if (!TakesRegularFilesOnly(*open) || open->Result[0] != '-') {
      opens.Read.insert(open->At == descriptors ? held[open->Name] : open->Name);
    }
  }
  return opens;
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
  const bool regularOnly = KernelOpensRegularOnly(folder.Path());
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
    const Opens opens = OpensIn(log);
    std::remove(log.c_str());
    for (const std::string& name : hostile) EXPECT_EQ(opens.Read.count(name), 0u) << name;
    // What is read is opened: the file, and the link's target through the link.
    EXPECT_GE(opens.Read.count("a.jpg"), 1u);
    EXPECT_GE(opens.Read.count("link.jpg"), 1u);
    // Where the kernel refuses all but regular files itself, no entry is looked at first.
    if (regularOnly) {
      EXPECT_EQ(opens.Looked.size(), 0u) << *opens.Looked.begin();
    }
  }
}

}  // namespace
}  // namespace hizuke
