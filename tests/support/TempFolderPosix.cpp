// SPDX-License-Identifier: MIT
#include "tests/support/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hizuke::test {
namespace {

// Turns a failed step into an exception, so a fixture that could not be set up ends the test
// instead of misleading it.
void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + " failed");
}

}  // namespace

// An empty TMPDIR counts as unset. mkdtemp writes the unique name over the six X's in place, so
// `pattern` holds the real path only after the call.
TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/hizuke-test-XXXXXX";
  Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  path_ = pattern;
}

// The error_code overload reports failures without throwing, which a destructor must not do.
// Symbolic links are removed themselves and not followed, so a link to a device or another folder
// leaves its target alone.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out), "writing " + name);
}

// Only the opening is checked. An empty file makes the insertion below set the fail bit on
// `bytes`, yet str() still gives the right empty string.
std::string TempFolder::ReadFile(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  Check(static_cast<bool>(in), "reading " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempFolder::MakeFolder(const std::string& name) const {
  Check(mkdir(PathOf(name).c_str(), 0755) == 0, "mkdir " + name);
}

// Changes nothing on disk: it only checks that the entry exists and has the leading dot. The name
// must not be empty, since front() reads its first character.
void TempFolder::MakeHidden(const std::string& name) const {
  Check(name.front() == '.' && Exists(name), "hiding " + name + " (needs a leading dot)");
}

void TempFolder::MakeFifo(const std::string& name) const {
  Check(mkfifo(PathOf(name).c_str(), 0644) == 0, "mkfifo " + name);
}

void TempFolder::MakeSymlink(const std::string& name, const std::string& target) const {
  Check(symlink(target.c_str(), PathOf(name).c_str()) == 0, "symlink " + name);
}

void TempFolder::MakeSocket(const std::string& name) const {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  Check(fd >= 0, "socket");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = PathOf(name);
  // The strict comparison leaves room for the terminating zero, which the copy below takes along
  // with its size() + 1.
  Check(path.size() < sizeof(address.sun_path), "socket path length");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  // Closed before the check, so a failed bind does not leak the descriptor when Check throws.
  // Closing does not remove the entry that bind made.
  close(fd);
  Check(bound, "bind " + name);
}

void TempFolder::SetLastWrite(const std::string& name, std::time_t when) const {
  // The first element is the access time and the second the modification time; both get the same
  // whole second.
  const timespec times[2] = {{when, 0}, {when, 0}};
  Check(utimensat(AT_FDCWD, PathOf(name).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0,
        "utimensat " + name);
}

// Sorted by byte value, so "B.jpg" comes before "a.jpg" whatever the locale.
std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names = NamesInDirectoryOrder();
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> TempFolder::NamesInDirectoryOrder() const {
  std::vector<std::string> names;
  DIR* dir = opendir(path_.c_str());
  Check(dir != nullptr, "opendir");
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// The last name, "gone.jpg", is returned but never made. "loop.jpg" points at itself, so following
// it fails with ELOOP, while the links to /dev/zero and /dev/null do open, as devices.
std::vector<std::string> MakeEntriesThatAreNoFiles(const TempFolder& folder) {
  folder.MakeFolder("folder.jpg");
  folder.MakeFifo("fifo.jpg");
  folder.MakeSymlink("dangling.jpg", "nowhere");
  folder.MakeSymlink("zero.jpg", "/dev/zero");
  folder.MakeSymlink("null.jpg", "/dev/null");
  folder.MakeSymlink("loop.jpg", "loop.jpg");
  return {"folder.jpg", "fifo.jpg", "dangling.jpg", "zero.jpg", "null.jpg", "loop.jpg", "gone.jpg"};
}

// Reads TZ afresh, so it follows a ScopedTimeZone in force. CalendarFields leaves tm_isdst at -1,
// which has mktime decide on summer time.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  tzset();
  std::tm fields = CalendarFields(year, month, day, hour, minute, second);
  return std::mktime(&fields);
}

ScopedTimeZone::ScopedTimeZone(const char* zone) {
  // The old value is copied before setenv, which may invalidate the pointer getenv gave. An unset
  // TZ is remembered apart from an empty one, as the two can mean different zones.
  const char* old = std::getenv("TZ");
  hadZone_ = old != nullptr;
  if (hadZone_) oldZone_ = old;
  setenv("TZ", zone, 1);
  tzset();
}

// Each object restores what it found, so nested ones must end in reverse order, as locals in a
// scope do.
ScopedTimeZone::~ScopedTimeZone() {
  if (hadZone_) {
    setenv("TZ", oldZone_.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// The iterator's own descriptor for /proc/self/fd is counted too. Compare two counts with each
// other rather than reading one as an exact number.
int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// lstat looks at the entry itself, so a dangling link counts as present.
bool TempFolder::Exists(const std::string& name) const {
  struct stat status;
  return lstat(PathOf(name).c_str(), &status) == 0;
}

}  // namespace hizuke::test
