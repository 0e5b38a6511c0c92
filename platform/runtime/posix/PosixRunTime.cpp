// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/runtime/Console.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/posix/PosixParts.h"

namespace hizuke {
namespace {

class PosixRunTime : public RunTime {
 public:
  char PathDelimiter() const override { return '/'; }
  CharWidthRule CharWidth() const override { return Utf8CharWidth; }

  std::unique_ptr<Folder> OpenFolder(const std::string& runFolder, std::string* why) override {
    return posix::OpenRunFolder(runFolder, why);
  }
  std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) override {
    return posix::OpenFolderSearch(pattern, attributes);
  }
  bool DirectoryExists(const std::string& path) override {
    const int fd = posix::OpenFolderPath(path, O_PATH);
    if (fd >= 0) close(fd);
    return fd >= 0;
  }
  std::string CurrentDirectory() override {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) return ".";
      buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
  }
};

}  // namespace

RunTime& RunTime::Default() {
  static PosixRunTime runTime;
  return runTime;
}

// The free functions each OS gives at link time, here as in the Windows layer's one file.

// POSIX systems name files in UTF-8, the texts' own encoding.
std::string InPlatformCodePage(std::string_view utf8) { return std::string(utf8); }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace hizuke
