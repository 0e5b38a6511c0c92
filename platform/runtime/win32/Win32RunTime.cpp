// SPDX-License-Identifier: MIT
// The run-time layer over the Win32 file services. Names and paths are bytes in the active
// code page (932 on Japanese Windows); every call reaches the file system through the wide
// API, from exactly those bytes (see Win32Parts.h).
#include <windows.h>
// After windows.h, which they need.
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/runtime/Console.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke {
namespace {

class Win32RunTime : public RunTime {
 public:
  char PathDelimiter() const override { return '\\'; }
  CharWidthRule CharWidth() const override { return win32::AnsiCharWidth; }

  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return win32::OpenRunFolder(runFolder);
  }
  std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) override {
    return win32::OpenFolderSearch(pattern, attributes);
  }
  // Only a path that names the folder it spells: "pics." would be taken for "pics".
  bool DirectoryExists(const std::string& path) override {
    if (!win32::IsPlainFolderPath(path)) return false;
    const DWORD attributes = GetFileAttributesW(win32::WideFromAnsi(path)->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  // A current folder with no exact form in the code page is given as ".", which names it
  // exactly; its best-fit look-alike might name another folder.
  std::string CurrentDirectory() override {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buffer(size + 1);
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size()) return ".";
    return win32::ExactAnsi(std::wstring_view(buffer.data(), length)).value_or(".");
  }
};

std::wstring Widened(std::string_view text, UINT codePage) {
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, result.data(), wide);
  return result;
}

std::string Narrowed(const std::wstring& text, UINT codePage) {
  const int size = static_cast<int>(text.size());
  const int narrow =
      WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, result.data(), narrow, nullptr, nullptr);
  return result;
}

}  // namespace

RunTime& RunTime::Default() {
  static Win32RunTime runTime;
  return runTime;
}

// The messages' own text, which always has a form in the code page.
std::string InPlatformCodePage(std::string_view utf8) {
  return Narrowed(Widened(utf8, CP_UTF8), CP_ACP);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(win32::AnsiWithMarks(wide[i], false));
  LocalFree(wide);
  return arguments;
}

namespace {

// The console behind the stream, if it writes to one: the NUL device, which _isatty takes for
// a terminal, has no console mode.
HANDLE ConsoleOf(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// The characters in pieces small enough for every console, never between the halves of a
// surrogate pair.
bool WriteToConsole(HANDLE console, const std::wstring& text) {
  constexpr std::size_t kPiece = 8192;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t size = std::min(kPiece, text.size() - at);
    if (at + size < text.size() && IS_HIGH_SURROGATE(text[at + size - 1])) --size;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data() + at, static_cast<DWORD>(size), &written, nullptr) ||
        written == 0) {
      return false;
    }
    at += written;
  }
  return true;
}

}  // namespace

bool StandardErrorIsTerminal() { return ConsoleOf(stderr) != nullptr; }

// What the stream holds from before goes first. A console that takes no characters gets the
// bytes, so that a failure shows on the stream as any other write's does.
void WriteText(std::FILE* stream, std::string_view text) {
  const HANDLE console = ConsoleOf(stream);
  if (console != nullptr) {
    std::fflush(stream);
    if (WriteToConsole(console, Widened(text, CP_ACP))) return;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
}

// In the ANSI code pages a double-byte character is a wide one: each byte fills a column.
std::size_t TerminalColumns(std::string_view text) { return text.size(); }

}  // namespace hizuke
