// SPDX-License-Identifier: MIT
#include "engine/HeifBoxes.h"

#include <algorithm>

namespace hizuke::heif {
namespace {

// What one read of the source takes at least: the file type box, the metadata box and the
// headers of its children fit in it for most pictures.
constexpr std::size_t kReadAhead = 4096;

// Compares `size` with the room left instead of adding it to `offset`, so huge values from a file
// cannot wrap round; `offset <= end` must be tested before the subtraction.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t start, std::uint64_t end) {
  return offset >= start && offset <= end && size <= end - offset;
}

}  // namespace

bool BoxFile::ReadFromSource(std::uint64_t offset, std::size_t size, char* to) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t got = source_.ReadAt(offset + done, to + done, size - done);
    if (got == 0) return false;
    // The cap keeps `done` from passing `size`, which would make `size - done` wrap.
    done += std::min(got, size - done);
  }
  return true;
}

bool BoxFile::Read(std::uint64_t offset, std::uint64_t size, std::string& to) {
  if (size > MaxRead || !Inside(offset, size, 0, size_)) return false;
  if (!Inside(offset, size, aheadAt_, aheadAt_ + ahead_.size())) {
    // Large reads go straight into `to` and leave the read-ahead block as it was.
    if (size >= kReadAhead) {
      const std::size_t before = to.size();
      to.resize(before + size);
      if (ReadFromSource(offset, size, to.data() + before)) return true;
      to.resize(before);
      return false;
    }
    // Shorter near the file's end, yet never below `size`: at offset 9000 of 10000 bytes, 1000 are
    // read.
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(kReadAhead, size_ - offset));
    ahead_.resize(count);
    aheadAt_ = offset;
    if (!ReadFromSource(offset, count, ahead_.data())) {
      // `aheadAt_` has moved already, so half-filled bytes left here would answer later reads.
      ahead_.clear();
      return false;
    }
  }
  to.append(ahead_, static_cast<std::size_t>(offset - aheadAt_), static_cast<std::size_t>(size));
  return true;
}

std::optional<Box> BoxAt(BoxFile& file, std::uint64_t at, std::uint64_t end) {
  std::string header;
  if (at > end || end - at < 8 || !file.Read(at, 8, header)) return std::nullopt;
  Cursor head(header);
  std::uint64_t size = head.U32();
  const FourCc type = head.U32();
  std::uint64_t headerSize = 8;
  if (size == 1) {
    headerSize = 16;
    // Read appends, so `header` now holds 16 bytes and the long size starts at index 8.
    if (end - at < headerSize || !file.Read(at + 8, 8, header)) return std::nullopt;
    size = Cursor(std::string_view(header).substr(8)).Number(8);
  } else if (size == 0) {
    size = end - at;
  }
  // Since `size` covers at least the header, End lies past `at` and WalkBoxes moves forward with
  // each box.
  if (size < headerSize || size > end - at) return std::nullopt;
  return Box{type, at + headerSize, at + size};
}

std::optional<std::string> PayloadOf(BoxFile& file, const Box& box, std::uint64_t cap) {
  std::string bytes;
  if (box.PayloadSize() > cap || !file.Read(box.Payload, box.PayloadSize(), bytes)) {
    return std::nullopt;
  }
  return bytes;
}

std::uint64_t Cursor::Number(std::size_t width) {
  // `at_` never exceeds the length, so the subtraction cannot wrap.
  if (!ok_ || width > 8 || width > bytes_.size() - at_) {
    ok_ = false;
    return 0;
  }
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    // Bytes 01 02 give 1 * 256 + 2 = 258.
    value = value << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
  }
  at_ += width;
  return value;
}

void Cursor::Skip(std::uint64_t count) {
  // Compared in 64 bits, before the cast narrows `count`.
  if (!ok_ || count > bytes_.size() - at_) {
    ok_ = false;
    return;
  }
  at_ += static_cast<std::size_t>(count);
}

}  // namespace hizuke::heif
