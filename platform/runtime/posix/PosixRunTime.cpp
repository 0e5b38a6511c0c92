// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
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

  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return posix::OpenRunFolder(runFolder, &::read);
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

// Texts are UTF-8 whatever the user's locale says, so the C library's widths are read in its
// own UTF-8 locale; a character it does not know takes one column.
std::size_t TerminalColumns(std::string_view text) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) return text.size();
  const locale_t before = uselocale(utf8);
  std::mbstate_t state{};
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    wchar_t c = 0;
    const std::size_t length = std::mbrtowc(&c, text.data() + at, text.size() - at, &state);
    if (length == 0 || length > text.size() - at) {
      state = {};
      ++columns;
      ++at;
      continue;
    }
    columns += static_cast<std::size_t>(std::max(wcwidth(c), 1));
    at += length;
  }
  uselocale(before);
  return columns;
}

void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace hizuke
