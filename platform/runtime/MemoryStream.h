// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace hizuke {

// A whole file's bytes, owned for as long as the caller needs them and no longer.
class TMemoryStream {
 public:
  TMemoryStream() = default;
  // Room for `size` bytes, left uninitialised: the file's read fills every one of them.
  // Raises EOutOfMemory when the room cannot be had.
  explicit TMemoryStream(std::size_t size);

  char* Memory() { return data_.get(); }
  std::size_t Size() const { return size_; }
  std::string_view View() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

}  // namespace hizuke
