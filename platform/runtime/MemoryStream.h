// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace hizuke {

// A whole file's bytes, owned for as long as the caller needs them and no longer.
class TMemoryStream {
 public:
  // Streams share one buffer, used again by the next stream once the last one has ended: a
  // buffer whose pages the process already has takes the file's bytes faster than new memory
  // does. It grows to the largest stream it has held, up to ReusedBufferLimit, and always has
  // room for this many bytes; a larger stream, or one made while the buffer is held, has
  // memory of its own.
  static constexpr std::size_t ReusedBufferSize = 512 * 1024;
  // What the buffer keeps between files at the most, for as long as the program runs.
  static constexpr std::size_t ReusedBufferLimit = 64 * 1024 * 1024;

  TMemoryStream() = default;
  // Room for `size` bytes, left uninitialised: the file's read fills every one of them.
  // Raises EOutOfMemory when the room cannot be had.
  explicit TMemoryStream(std::size_t size);
  TMemoryStream(TMemoryStream&& other) noexcept;
  TMemoryStream& operator=(TMemoryStream&& other) noexcept;
  ~TMemoryStream();

  char* Memory() { return data_.get(); }
  std::size_t Size() const { return size_; }
  std::string_view View() const { return {data_.get(), size_}; }

 private:
  struct Release {
    void operator()(char* data) const;
  };
  std::unique_ptr<char[], Release> data_;
  std::size_t size_ = 0;
};

}  // namespace hizuke
