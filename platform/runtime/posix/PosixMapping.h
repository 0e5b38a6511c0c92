// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/runtime/MemoryStream.h"

namespace hizuke::posix {

// A regular file mapped read-only into memory, with its pages guarded: touching a page the
// file no longer has (it was cut short) or the device cannot deliver raises SIGBUS, which
// would kill the program. Under the guard such a page reads as zeros from then on, and the
// mapping remembers that it was torn.
class GuardedMapping final : public TMemoryStream::Holder {
 public:
  // Maps the first `size` bytes of `fd`; nothing when they cannot be mapped or guarded (the
  // file system has no mappings, too many mappings are guarded at once, ...). `size` > 0.
  static std::unique_ptr<GuardedMapping> Map(int fd, std::size_t size);
  ~GuardedMapping() override;
  GuardedMapping(const GuardedMapping&) = delete;
  GuardedMapping& operator=(const GuardedMapping&) = delete;

  std::string_view Bytes() const { return {begin_, size_}; }
  bool StayedReadable() const override;

 private:
  GuardedMapping(const char* begin, std::size_t size, std::size_t slot)
      : begin_(begin), size_(size), slot_(slot) {}
  const char* begin_;
  std::size_t size_;
  std::size_t slot_;
};

}  // namespace hizuke::posix
