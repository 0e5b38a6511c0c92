// SPDX-License-Identifier: MIT
// The box structure of ISO base media files (HEIF among them), read through a ByteSource
// with every size and offset checked against the file and the box that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ByteSource.h"

namespace hizuke::heif {

using FourCc = std::uint32_t;

constexpr FourCc Type(const char (&name)[5]) {
  return FourCc{static_cast<unsigned char>(name[0])} << 24 |
         FourCc{static_cast<unsigned char>(name[1])} << 16 |
         FourCc{static_cast<unsigned char>(name[2])} << 8 | static_cast<unsigned char>(name[3]);
}

// The file's bytes through one block of read-ahead, so that the small boxes at a file's start
// cost one read of the source, not one each.
class BoxFile {
 public:
  explicit BoxFile(ByteSource& source) : source_(source), size_(source.Size()) {}

  std::uint64_t Size() const { return size_; }

  // The most one read takes: callers cap what they ask for far below it, so that no size
  // written in a file can make the reader allocate more.
  static constexpr std::uint64_t MaxRead = 16 << 20;

  // Appends the bytes [offset, offset + size) to `to`. False, with `to` as it was, when they
  // do not all lie inside the file, the file ends sooner than its size said, or `size` is
  // more than MaxRead.
  bool Read(std::uint64_t offset, std::uint64_t size, std::string& to);

 private:
  // Reads [offset, offset + size) into `to` at `at`, which has room for them.
  bool ReadFromSource(std::uint64_t offset, std::size_t size, char* to);

  ByteSource& source_;
  std::uint64_t size_;
  std::uint64_t aheadAt_ = 0;
  std::string ahead_;
};

struct Box {
  FourCc Type = 0;
  std::uint64_t Payload = 0;  // the offset of the first byte after its header
  std::uint64_t End = 0;      // the offset just past its last byte

  std::uint64_t PayloadSize() const { return End - Payload; }
};

// The box whose header starts at `at` in a container whose content ends at `end`: a 32-bit
// size, or 1 and a 64-bit size after the type, or 0 for a box that runs to `end`. Nothing
// when the header does not fit, or the size is smaller than the header or runs past `end`.
std::optional<Box> BoxAt(BoxFile& file, std::uint64_t at, std::uint64_t end);

// How many boxes a walk through one container looks at before it gives up on the file: a
// phone's picture has a few hundred items; this many 8-byte boxes take a moment to pass.
inline constexpr std::size_t MaxBoxesInContainer = 1 << 16;

// The payload of `box`, whole, when it is no larger than `cap`.
std::optional<std::string> PayloadOf(BoxFile& file, const Box& box, std::uint64_t cap);

// Calls `each` with each box from `at` to `end`, in order, until it returns false. False when
// a box is broken, or there are more than MaxBoxesInContainer.
template <typename Each>
bool WalkBoxes(BoxFile& file, std::uint64_t at, std::uint64_t end, Each each) {
  for (std::size_t count = 0; at < end; ++count) {
    if (count == MaxBoxesInContainer) return false;
    const auto box = BoxAt(file, at, end);
    if (!box) return false;
    if (!each(*box)) return true;
    at = box->End;
  }
  return true;
}

// Big-endian numbers read from a box's payload. A read past the end gives 0 and spoils the
// cursor for good, so that a parse checks `Ok()` once after each step.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  // An unsigned number of `width` bytes (0 to 8; 0 gives 0).
  std::uint64_t Number(std::size_t width);
  std::uint16_t U16() { return static_cast<std::uint16_t>(Number(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Number(4)); }
  void Skip(std::uint64_t count);

  bool Ok() const { return ok_; }
  std::size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace hizuke::heif
