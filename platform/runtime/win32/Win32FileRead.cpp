// SPDX-License-Identifier: MIT
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

// Whether the entry at `path` may be opened as a file: it is there and is neither a folder
// nor a device. Its attributes are read without opening it, so that CreateFile is never
// called on anything but a file; what they cannot tell (a link that leads to something else)
// GetFileType refuses once it is open.
bool LooksLikeAFile(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  return (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Shared with no one: the open fails while any other handle to the file is open, and no
// other program can open it while it is read. A folder cannot be opened this way at all.
HANDLE OpenUnshared(const std::optional<std::wstring>& path) {
  if (!path || !LooksLikeAFile(*path)) return INVALID_HANDLE_VALUE;
  return CreateFileW(path->c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

class Win32SequentialFile final : public SequentialFile {
 public:
  Win32SequentialFile(HANDLE file, unsigned long long size) : file_(file), left_(size) {}
  ~Win32SequentialFile() override { CloseHandle(file_); }
  Win32SequentialFile(const Win32SequentialFile&) = delete;
  Win32SequentialFile& operator=(const Win32SequentialFile&) = delete;

  // ReadFile takes at most a DWORD's worth a call.
  std::size_t Read(char* into, std::size_t size) override {
    constexpr std::size_t kMostACall = 1u << 30;
    if (left_ == 0 || size == 0) return 0;
    std::size_t want = size < kMostACall ? size : kMostACall;
    if (want > left_) want = static_cast<std::size_t>(left_);
    DWORD got = 0;
    // A file that shrank under us is as unreadable as one that failed.
    if (!ReadFile(file_, into, static_cast<DWORD>(want), &got, nullptr) || got == 0) {
      throw EReadError(StreamReadMessage());
    }
    left_ -= got;
    return got;
  }

 private:
  HANDLE file_;
  unsigned long long left_;  // only the size seen at the open is read
};

}  // namespace

std::unique_ptr<SequentialFile> OpenSequential(const std::optional<std::wstring>& path,
                                               const std::string& shown) {
  const HANDLE file = OpenUnshared(path);
  if (file == INVALID_HANDLE_VALUE) throw EFOpenError(FileOpenMessage(shown));
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    CloseHandle(file);
    throw EFOpenError(FileOpenMessage(shown));
  }
  return std::make_unique<Win32SequentialFile>(file,
                                               static_cast<unsigned long long>(size.QuadPart));
}

}  // namespace hizuke::win32
