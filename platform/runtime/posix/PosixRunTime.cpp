// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/runtime/posix/PosixParts.h"

namespace hizuke {
namespace {

class PosixRunTime : public RunTime {
 public:
  char PathDelimiter() const override { return '/'; }
  CharWidthRule CharWidth() const override { return Utf8CharWidth; }

  std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) override {
    return posix::OpenFolderSearch(pattern, attributes);
  }
  bool RenameFile(const std::string& from, const std::string& to) override {
    return posix::RenameNoReplace(from, to);
  }
  TMemoryStream ReadWholeFile(const std::string& path) override {
    return posix::ReadWholeFile(path);
  }
  TMemoryStream ReadWholeFileObserved(const std::string& path, ReadObserver& observer) override {
    return posix::ReadWholeFile(path, &observer);
  }
  void WillRead(const std::string& path) override { readAhead_.Hint(path); }
  std::optional<std::uint32_t> LastWriteDosTime(const std::string& path) override {
    return posix::LastWriteDosTime(path);
  }
  bool EntryExists(const std::string& path) override {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
  }
  bool DirectoryExists(const std::string& path) override {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  }
  std::string CurrentDirectory() override {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) return ".";
      buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
  }

 private:
  posix::ReadAhead readAhead_;
};

}  // namespace

RunTime& RunTime::Default() {
  static PosixRunTime runTime;
  return runTime;
}

}  // namespace hizuke
