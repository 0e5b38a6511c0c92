// SPDX-License-Identifier: MIT
#include "tests/support/ExifJpeg.h"

namespace hizuke::test {
namespace {

// Appends numbers in the byte order chosen once for the whole block. U16 of 0x8769 gives 87 69 in
// big-endian order and 69 87 in little-endian.
class Writer {
 public:
  explicit Writer(bool bigEndian) : big_(bigEndian) {}
  void U16(std::string& to, std::uint32_t v) const {
    const char a = static_cast<char>(v >> 8 & 0xFF);
    const char b = static_cast<char>(v & 0xFF);
    to += big_ ? a : b;
    to += big_ ? b : a;
  }
  void U32(std::string& to, std::uint32_t v) const {
    // The halves are ordered here and the bytes within each by U16. Little-endian 8 goes out as 8,
    // then 0: 08 00 00 00.
    U16(to, big_ ? v >> 16 : v & 0xFFFF);
    U16(to, big_ ? v & 0xFFFF : v >> 16);
  }

 private:
  bool big_;
};

// A 2-byte entry count, 12 bytes per entry and the 4-byte offset of the next IFD: one entry makes
// 18 bytes.
std::size_t IfdSize(std::size_t entries) { return 2 + entries * 12 + 4; }

// Writes one IFD at the end of `out`; long values go to `data`, which starts at `dataAt`.
void WriteIfd(const Writer& w, std::string& out, std::string& data, std::size_t dataAt,
              const std::vector<IfdEntry>& entries) {
  w.U16(out, static_cast<std::uint32_t>(entries.size()));
  for (const IfdEntry& e : entries) {
    w.U16(out, e.Tag);
    w.U16(out, e.Type);
    // The size in bytes is the right count for one-byte types such as ASCII. Wider types must set
    // Count: a LONG of four bytes counts as 1.
    w.U32(out, e.Count != 0 ? e.Count : static_cast<std::uint32_t>(e.Value.size()));
    // A value of up to four bytes stands in the entry itself, filled up with NULs; a longer one
    // leaves its offset from the block's start there.
    if (e.Value.size() <= 4) {
      out += e.Value + std::string(4 - e.Value.size(), '\0');
    } else {
      w.U32(out, static_cast<std::uint32_t>(dataAt + data.size()));
      data += e.Value;
      // The padding keeps the next value on an even offset and is not part of the entry's count.
      if (data.size() % 2 == 1) data += '\0';
    }
  }
  w.U32(out, 0);
}

IfdEntry Ascii(std::uint16_t tag, const std::string& value) {
  return {tag, 2, value + std::string(1, '\0'), 0};
}

}  // namespace

std::string TiffBlock(bool bigEndian, const std::vector<IfdEntry>& ifd0,
                      const std::vector<IfdEntry>& exif, std::uint16_t pointerType) {
  const Writer w(bigEndian);
  std::vector<IfdEntry> first = ifd0;
  // Offsets are worked out before anything is written. With no IFD0 entries and one Exif entry,
  // the pointer alone makes IFD0 18 bytes, so the Exif IFD starts at 8 + 18 = 26 and the values at
  // 44.
  const std::size_t exifAt = 8 + IfdSize(first.size() + (exif.empty() ? 0 : 1));
  if (!exif.empty()) {
    std::string pointer;
    w.U32(pointer, static_cast<std::uint32_t>(exifAt));
    first.push_back({0x8769, pointerType, pointer, 1});
  }
  const std::size_t dataAt = exifAt + (exif.empty() ? 0 : IfdSize(exif.size()));
  // The explicit length keeps the NUL in the mark, which would otherwise end the string early.
  std::string out = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  w.U32(out, 8);
  std::string data;
  WriteIfd(w, out, data, dataAt, first);
  // Both calls share `data` and `dataAt`, so the Exif values follow those of IFD0 and their
  // offsets allow for them.
  if (!exif.empty()) WriteIfd(w, out, data, dataAt, exif);
  return out + data;
}

std::string Segment(std::uint8_t marker, const std::string& payload) {
  // The length counts its own two bytes but not the marker: a payload of 6 bytes gives 00 08. The
  // field has 16 bits, so a payload may have at most 65533 bytes.
  const std::size_t length = payload.size() + 2;
  std::string out = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8 & 0xFF),
                     static_cast<char>(length & 0xFF)};
  return out + payload;
}

std::string ExifSegment(const std::string& tiff) {
  return Segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

std::string JpegWith(const std::vector<std::string>& segments) {
  std::string out = "\xFF\xD8";
  for (const std::string& s : segments) out += s;
  // The lengths are given because these payloads contain NULs.
  out += Segment(0xC0, std::string("\x08\x00\x01\x00\x01\x01\x01\x11\x00", 9));
  out += Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
  out += "\x12\x34\xFF\xD9";
  return out;
}

IfdEntry DateTimeOriginal(const std::string& value) { return Ascii(0x9003, value); }
IfdEntry DateTimeDigitized(const std::string& value) { return Ascii(0x9004, value); }
IfdEntry Ifd0DateTime(const std::string& value) { return Ascii(0x0132, value); }

std::string CameraJpeg(const std::string& original) {
  return JpegWith({ExifSegment(TiffBlock(false, {}, {DateTimeOriginal(original)}))});
}

}  // namespace hizuke::test
