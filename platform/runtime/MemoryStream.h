// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace hizuke {

// A whole file's bytes, owned for as long as the caller needs them and no longer.
class TMemoryStream {
 public:
  // Keeps bytes that live outside the stream's own memory (a file mapped into memory) for as
  // long as the stream lives, and knows whether all of them could be read meanwhile.
  class Holder {
   public:
    virtual ~Holder() = default;
    virtual bool StayedReadable() const = 0;
  };

  // Streams of up to this many bytes share one buffer, used again by the next stream once
  // the last one has ended: a buffer that stays in the core's cache takes the file's bytes
  // faster than new memory does.
  static constexpr std::size_t ReusedBufferSize = 512 * 1024;

  TMemoryStream() = default;
  // Room for `size` bytes, left uninitialised: the file's read fills every one of them.
  // Raises EOutOfMemory when the room cannot be had.
  explicit TMemoryStream(std::size_t size);
  // The bytes `holder` keeps; they cannot be written through Memory().
  TMemoryStream(std::string_view bytes, std::unique_ptr<Holder> holder);
  TMemoryStream(TMemoryStream&& other) noexcept;
  TMemoryStream& operator=(TMemoryStream&& other) noexcept;
  ~TMemoryStream();

  char* Memory() { return data_.get(); }
  std::size_t Size() const { return size_; }
  std::string_view View() const { return {bytes_, size_}; }

  // Raises EReadError when some of the bytes could not be read at some time since the file
  // was read (a mapped file cut short under it): whatever was taken from them is not to be
  // trusted. Bytes in the stream's own memory always stay readable.
  void CheckStayedReadable() const;

 private:
  struct Release {
    void operator()(char* data) const;
  };
  std::unique_ptr<char[], Release> data_;
  std::unique_ptr<Holder> holder_;
  const char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace hizuke
