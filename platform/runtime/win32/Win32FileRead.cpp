// SPDX-License-Identifier: MIT
#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/win32/Win32Native.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

bool IsNoFile(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

// Whether the entry `name` of the folder may be opened as a file: it is there and is neither
// a folder nor a device, so that an open is never made on anything but a file. Its
// attributes are read without opening it, from the folder's own listing, and from its path
// as well (`folderPath`, with its delimiter): Wine lists a Unix FIFO or device as a plain
// file and opens it for any look through a handle, but its look by path refuses them. What
// neither can tell (a link that leads to something else) GetFileType refuses once it is open.
bool LooksLikeAFile(HANDLE folder, const std::wstring& folderPath, const std::wstring& name) {
  const std::optional<DWORD> listed = AttributesInFolder(folder, name);
  WIN32_FILE_ATTRIBUTE_DATA data;
  return listed && !IsNoFile(*listed) &&
         GetFileAttributesExW((folderPath + name).c_str(), GetFileExInfoStandard, &data) &&
         !IsNoFile(data.dwFileAttributes);
}

// Relative to the folder's handle, and shared with no one: the open fails while any other
// handle to the file is open, and no other program can open it while it is read. A folder
// cannot be opened this way at all. `pattern` tells the cache how the file is read
// (FILE_SEQUENTIAL_ONLY or FILE_RANDOM_ACCESS). Gives the file and its size; the open error,
// naming it as `shown`, for anything that is not a disk file that can be opened.
std::pair<HANDLE, unsigned long long> OpenUnshared(HANDLE folder, const std::wstring& folderPath,
                                                   std::string_view name, const std::string& shown,
                                                   ULONG pattern) {
  const CheckedName checked = CheckName(name);
  DWORD error = ERROR_SUCCESS;
  const HANDLE file =
      checked.Refused || !LooksLikeAFile(folder, folderPath, checked.Wide)
          ? INVALID_HANDLE_VALUE
          : OpenInFolder(folder, checked.Wide, GENERIC_READ | SYNCHRONIZE, 0,
                         FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | pattern, error);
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

std::unique_ptr<SequentialFile> OpenSequential(HANDLE folder, const std::wstring& folderPath,
                                               std::string_view name, const std::string& shown) {
  const auto [file, size] = OpenUnshared(folder, folderPath, name, shown, FILE_SEQUENTIAL_ONLY);
  return std::make_unique<Win32SequentialFile>(file, size);
}

std::unique_ptr<RandomAccessFile> OpenRandomAccess(HANDLE folder, const std::wstring& folderPath,
                                                   std::string_view name,
                                                   const std::string& shown) {
  const auto [file, size] = OpenUnshared(folder, folderPath, name, shown, FILE_RANDOM_ACCESS);
  return std::make_unique<Win32RandomAccessFile>(file, size);
}

}  // namespace hizuke::win32
