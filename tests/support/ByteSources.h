// SPDX-License-Identifier: MIT
// Sources of bytes for the positional readers' tests: one that watches another's reads, and
// one over a real file through a C++ stream, the same on Linux and Windows.
#pragma once

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/ByteSource.h"

namespace hizuke::test {

// Counts what a reader asks of `real`: reads, bytes, and asks for bytes outside the file,
// which a reader must never make.
class WatchedSource final : public ByteSource {
 public:
  explicit WatchedSource(ByteSource& real) : real_(real) {}

  std::uint64_t Size() const override { return real_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
    ++Reads;
    if (size == 0 || offset >= Size() || size > Size() - offset) ++OutsideAsks;
    const std::size_t got = real_.ReadAt(offset, into, size);
    BytesRead += got;
    return got;
  }

  int Reads = 0;
  int OutsideAsks = 0;
  std::uint64_t BytesRead = 0;

 private:
  ByteSource& real_;
};

class FileBytes final : public ByteSource {
 public:
  explicit FileBytes(const std::string& path) : file_(path, std::ios::binary) {
    file_.seekg(0, std::ios::end);
    const std::streamoff end = file_.tellg();
    if (!file_ || end < 0) throw std::runtime_error("cannot read " + path);
    size_ = static_cast<std::uint64_t>(end);
  }

  std::uint64_t Size() const override { return size_; }
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(into, static_cast<std::streamsize>(size));
    if (file_.bad()) throw std::runtime_error("a read failed");
    return static_cast<std::size_t>(file_.gcount());
  }

 private:
  std::ifstream file_;
  std::uint64_t size_ = 0;
};

}  // namespace hizuke::test
