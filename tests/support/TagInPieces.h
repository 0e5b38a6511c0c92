// SPDX-License-Identifier: MIT
#pragma once

// What the engine's streamed tag search finds in bytes that arrive in pieces of the given
// sizes, each copied into one buffer as a file's reads are; and what one look at the whole
// finds, the same way round, so that the two can be compared.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TimeTag.h"
#include "platform/runtime/StrToInt.h"

namespace hizuke::test {

struct FoundTag {
  bool Found = false;
  std::optional<std::int32_t> Seconds;
  std::string ValueStart;  // the first TimeTagStream::KeptValue bytes of the value
  bool operator==(const FoundTag&) const = default;
};

// The pieces take their sizes from `sizes` in turn, over and over (a size of 0 brings nothing
// new); the buffer is dirtied between pieces, as the next read would leave it.
inline FoundTag TagInPieces(std::string_view bytes, const std::vector<std::size_t>& sizes) {
  const std::size_t largest = *std::max_element(sizes.begin(), sizes.end());
  std::vector<char> buffer(TimeTagStream::Carry + largest + 1);
  char* const piece = buffer.data() + TimeTagStream::Carry;
  TimeTagStream stream;
  for (std::size_t at = 0, turn = 0; at < bytes.size(); ++turn) {
    const std::size_t size = std::min(sizes[turn % sizes.size()], bytes.size() - at);
    std::fill(piece, piece + largest + 1, 'e');
    std::memcpy(piece, bytes.data() + at, size);
    stream.Arrived(piece, size);
    at += size;
  }
  stream.Ended();
  return {stream.Found(), stream.Seconds(), std::string(stream.ValueStart())};
}

inline FoundTag TagInWhole(std::string_view bytes) {
  const auto value = TimeTagValue(bytes);
  if (!value) return {};
  return {true, TryStrToInt(*value), std::string(value->substr(0, TimeTagStream::KeptValue))};
}

}  // namespace hizuke::test
