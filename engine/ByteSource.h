// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/runtime/RunTime.h"

namespace hizuke {

// A file's bytes read by position, for a reader that needs a few small pieces of a large
// file rather than all of it (the boxes at the start of a HEIF file and its Exif item). A run
// gives one over an entry of its folder (RandomAccessBytes); tests and the fuzzer give bytes in
// memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // The file's size, as it was when the source was opened.
  virtual std::uint64_t Size() const = 0;

  // Reads up to `size` bytes from `offset` into `into` and returns how many it read. It may
  // read fewer than asked (the reader then asks for the rest); 0 means the file ends there.
  // A read that fails raises the source's own error, which readers let pass to their
  // caller: a file that cannot be read is an error, not a file without a time.
  virtual std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) = 0;
};

// Bytes already in memory.
class BytesInMemory final : public ByteSource {
 public:
  explicit BytesInMemory(std::string_view bytes) : bytes_(bytes) {}

  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override;

 private:
  std::string_view bytes_;
};

// A file of the run's folder opened for reads at an offset (Folder::OpenRandomAccess), read
// with pread or ReadFile at the offset asked; its failures are the run-time layer's
// EReadError. Counts what it read.
class RandomAccessBytes final : public ByteSource {
 public:
  explicit RandomAccessBytes(RandomAccessFile& file) : file_(file) {}

  std::uint64_t Size() const override { return file_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
    const std::size_t got = file_.ReadAt(offset, into, size);
    bytesRead_ += got;
    return got;
  }

  std::uint64_t BytesRead() const { return bytesRead_; }

 private:
  RandomAccessFile& file_;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace hizuke
