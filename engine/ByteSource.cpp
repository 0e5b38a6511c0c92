// SPDX-License-Identifier: MIT
#include "engine/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace hizuke {

// Copies what is left from the offset, up to the size asked: 4 bytes asked at offset 8 of 10 give
// 2.
std::size_t BytesInMemory::ReadAt(std::uint64_t offset, char* into, std::size_t size) {
  // Must come first, as the unsigned subtraction below would wrap.
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::size_t>(size, bytes_.size() - offset);
  std::memcpy(into, bytes_.data() + offset, count);
  return count;
}

}  // namespace hizuke
