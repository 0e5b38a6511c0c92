// SPDX-License-Identifier: MIT
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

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

// Shared with no one: the open fails while any other handle to the file is open. A folder
// cannot be opened this way at all.
HANDLE OpenUnshared(const std::optional<std::wstring>& path) {
  if (!path) return INVALID_HANDLE_VALUE;
  return CreateFileW(path->c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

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

}  // namespace

TMemoryStream ReadWholeFile(const std::optional<std::wstring>& path, const std::string& shown) {
  const Handle file(OpenUnshared(path));
  if (!file.IsOpen() || GetFileType(file.Get()) != FILE_TYPE_DISK) {
    throw EFOpenError(FileOpenMessage(shown));
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) throw EReadError(StreamReadMessage());
  const auto bytes = static_cast<unsigned long long>(size.QuadPart);
  if (bytes > std::numeric_limits<std::size_t>::max()) throw EOutOfMemory(OutOfMemoryMessage());
  TMemoryStream stream(static_cast<std::size_t>(bytes));
  ReadExactly(file.Get(), stream.Memory(), stream.Size());
  return stream;
}

}  // namespace hizuke::win32
