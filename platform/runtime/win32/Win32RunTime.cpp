// SPDX-License-Identifier: MIT
// The run-time layer over the Win32 ANSI file services. Names and paths are bytes in the
// active code page (932 on Japanese Windows), as the ANSI calls take and give them.
#include <windows.h>
// After windows.h, which it needs.
#include <io.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "platform/runtime/Console.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/win32/Win32Refusal.h"

namespace hizuke {
namespace {

// The active code page's own rule: a lead byte starts a two-byte character.
std::size_t AnsiCharWidth(std::string_view rest) {
  if (rest.size() >= 2 && IsDBCSLeadByte(static_cast<BYTE>(rest.front()))) return 2;
  return 1;
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The platform's rule: an entry with any of these bits is found only when the mask asks for
// it; the other bits never exclude anything.
constexpr DWORD kExcludable = faHidden | faSysFile | faVolumeID | faDirectory;

class Win32FolderSearch : public FolderSearch {
 public:
  Win32FolderSearch(const std::string& pattern, int attributes)
      : handle_(FindFirstFileA(pattern.c_str(), &data_)),
        excluded_(~static_cast<DWORD>(attributes) & kExcludable) {
    pending_ = handle_ != INVALID_HANDLE_VALUE;
  }
  ~Win32FolderSearch() override {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  Win32FolderSearch(const Win32FolderSearch&) = delete;
  Win32FolderSearch& operator=(const Win32FolderSearch&) = delete;

  // The pattern matches long names and 8.3 aliases alike; the name given is always the
  // entry's full name.
  bool Next(std::string& name) override {
    while (pending_) {
      const bool admitted =
          !IsDotOrDotDot(data_.cFileName) && (data_.dwFileAttributes & excluded_) == 0;
      if (admitted) name.assign(data_.cFileName);
      pending_ = FindNextFileA(handle_, &data_) != 0;
      if (admitted) return true;
    }
    return false;
  }

 private:
  WIN32_FIND_DATAA data_{};
  HANDLE handle_;
  DWORD excluded_;
  bool pending_ = false;
};

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Reads exactly `size` bytes; ReadFile takes at most a DWORD's worth a call.
void ReadExactly(HANDLE file, char* into, std::size_t size) {
  constexpr std::size_t kChunk = 1u << 30;
  while (size > 0) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(size < kChunk ? size : kChunk);
    if (!ReadFile(file, into, want, &got, nullptr) || got == 0) {
      throw EReadError(StreamReadMessage());
    }
    into += got;
    size -= got;
  }
}

class Win32RunTime : public RunTime {
 public:
  char PathDelimiter() const override { return '\\'; }
  CharWidthRule CharWidth() const override { return AnsiCharWidth; }

  std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) override {
    return std::make_unique<Win32FolderSearch>(pattern, attributes);
  }

  // MoveFileA fails when the target exists: it never replaces.
  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    return win32::RenameReporting(from, to);
  }
  std::string RenameRefusalFor(const std::string& from, const std::string& to) override {
    return win32::RenameRefusalFor(from, to);
  }
  std::string FolderListError(const std::string& folder) override {
    return win32::FolderListError(folder);
  }

  // Shared with no one: the open fails while any other handle to the file is open. A folder
  // cannot be opened this way at all.
  TMemoryStream ReadWholeFile(const std::string& path) override {
    const Handle file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsOpen() || GetFileType(file.Get()) != FILE_TYPE_DISK) {
      throw EFOpenError(FileOpenMessage(path));
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size)) throw EReadError(StreamReadMessage());
    const auto bytes = static_cast<unsigned long long>(size.QuadPart);
    if (bytes > std::numeric_limits<std::size_t>::max()) throw EOutOfMemory(OutOfMemoryMessage());
    TMemoryStream stream(static_cast<std::size_t>(bytes));
    ReadExactly(file.Get(), stream.Memory(), stream.Size());
    return stream;
  }

  // The entry's find data, as the folder search reports it, in local time and packed. The
  // packed form holds the years 1980 to 2107; outside them there is none. The range is
  // checked here too: Wine's packing wraps later years round to 1980 and reports success.
  std::optional<std::uint32_t> LastWriteDosTime(const std::string& path) override {
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(search);
    FILETIME local;
    SYSTEMTIME fields;
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
        !FileTimeToSystemTime(&local, &fields) || fields.wYear < 1980 || fields.wYear > 2107 ||
        !FileTimeToDosDateTime(&local, &date, &time)) {
      return std::nullopt;
    }
    return static_cast<std::uint32_t>(date) << 16 | time;
  }

  bool EntryExists(const std::string& path) override {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool DirectoryExists(const std::string& path) override {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  std::string CurrentDirectory() override {
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::vector<char> buffer(size + 1);
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size()) return ".";
    return std::string(buffer.data(), length);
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

std::string InPlatformCodePage(std::string_view utf8) {
  return Narrowed(Widened(utf8, CP_UTF8), CP_ACP);
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace hizuke
