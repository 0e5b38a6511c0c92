// SPDX-License-Identifier: MIT
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/win32/Win32Native.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

// Whether the entry `name` of the folder may be opened as a file: it is there and is neither
// a folder nor a device. Its attributes are read from the folder's listing without opening
// it, so that an open is never made on anything but a file; what they cannot tell (a link that
// leads to something else) GetFileType refuses once it is open.
bool LooksLikeAFile(HANDLE folder, const std::wstring& name) {
  const std::optional<DWORD> attributes = AttributesInFolder(folder, name);
  return attributes && (*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Relative to the folder's handle, and shared with no one: the open fails while any other
// handle to the file is open, and no other program can open it while it is read. A folder
// cannot be opened this way at all.
HANDLE OpenUnshared(HANDLE folder, std::string_view name) {
  const CheckedName checked = CheckName(name);
  if (checked.Refused || !LooksLikeAFile(folder, checked.Wide)) return INVALID_HANDLE_VALUE;
  DWORD error = ERROR_SUCCESS;
  return OpenInFolder(folder, checked.Wide, GENERIC_READ | SYNCHRONIZE, 0,
                      FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_SEQUENTIAL_ONLY,
                      error);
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

std::unique_ptr<SequentialFile> OpenSequential(HANDLE folder, std::string_view name,
                                               const std::string& shown) {
  const HANDLE file = OpenUnshared(folder, name);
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
