// SPDX-License-Identifier: MIT
#include <utility>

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
// `pattern` tells the cache how the file is read (FILE_FLAG_SEQUENTIAL_SCAN or
// FILE_FLAG_RANDOM_ACCESS). Gives the file and its size; the open error, naming it as
// `shown`, for anything that is not a disk file that can be opened.
std::pair<HANDLE, unsigned long long> OpenUnshared(const std::optional<std::wstring>& path,
                                                   const std::string& shown, DWORD pattern) {
  const HANDLE file = path && LooksLikeAFile(*path)
                          ? CreateFileW(path->c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | pattern, nullptr)
                          : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) throw EFOpenError(FileOpenMessage(shown));
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    CloseHandle(file);
    throw EFOpenError(FileOpenMessage(shown));
  }
  return {file, static_cast<unsigned long long>(size.QuadPart)};
}

// ReadFile takes at most a DWORD's worth a call.
constexpr std::size_t kMostACall = 1u << 30;

class Win32SequentialFile final : public SequentialFile {
 public:
  Win32SequentialFile(HANDLE file, unsigned long long size) : file_(file), left_(size) {}
  ~Win32SequentialFile() override { CloseHandle(file_); }
  Win32SequentialFile(const Win32SequentialFile&) = delete;
  Win32SequentialFile& operator=(const Win32SequentialFile&) = delete;

  std::size_t Read(char* into, std::size_t size) override {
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

class Win32RandomAccessFile final : public RandomAccessFile {
 public:
  Win32RandomAccessFile(HANDLE file, unsigned long long size) : file_(file), size_(size) {}
  ~Win32RandomAccessFile() override { CloseHandle(file_); }
  Win32RandomAccessFile(const Win32RandomAccessFile&) = delete;
  Win32RandomAccessFile& operator=(const Win32RandomAccessFile&) = delete;

  std::uint64_t Size() const override { return size_; }

  // The offset goes with the call (an OVERLAPPED on a handle opened for synchronous reads),
  // so no read depends on where the one before it left the file pointer.
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
    if (offset >= size_ || size == 0) return 0;
    std::size_t want = size < kMostACall ? size : kMostACall;
    if (want > size_ - offset) want = static_cast<std::size_t>(size_ - offset);
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // A file that shrank under us is as unreadable as one that failed.
    if (!ReadFile(file_, into, static_cast<DWORD>(want), &got, &at) || got == 0) {
      throw EReadError(StreamReadMessage());
    }
    return got;
  }

 private:
  HANDLE file_;
  unsigned long long size_;  // only the size seen at the open is read
};

}  // namespace

std::unique_ptr<SequentialFile> OpenSequential(const std::optional<std::wstring>& path,
                                               const std::string& shown) {
  const auto [file, size] = OpenUnshared(path, shown, FILE_FLAG_SEQUENTIAL_SCAN);
  return std::make_unique<Win32SequentialFile>(file, size);
}

std::unique_ptr<RandomAccessFile> OpenRandomAccess(const std::optional<std::wstring>& path,
                                                   const std::string& shown) {
  const auto [file, size] = OpenUnshared(path, shown, FILE_FLAG_RANDOM_ACCESS);
  return std::make_unique<Win32RandomAccessFile>(file, size);
}

}  // namespace hizuke::win32
