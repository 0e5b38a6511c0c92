// SPDX-License-Identifier: MIT
#include "engine/ExifTime.h"

#include <algorithm>
#include <cstdint>

namespace hizuke {
namespace {

constexpr std::uint16_t kExifIfdPointer = 0x8769;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kDateTimeDigitized = 0x9004;
constexpr std::uint16_t kAsciiType = 2;
constexpr std::uint16_t kLongType = 4;
constexpr std::uint16_t kIfdType = 13;
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kDateTimeLength = 19;

unsigned Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// The TIFF structure inside the segment: every offset is counted from its header, and every
// read is checked against its end, so no offset in the file can lead outside it.
class TiffView {
 public:
  explicit TiffView(std::string_view tiff) : tiff_(tiff) {}

  // False for a header that is neither "II*\0" nor "MM\0*".
  bool ReadHeader() {
    if (tiff_.size() < 8) return false;
    if (tiff_.substr(0, 4) == std::string_view("II*\0", 4)) {
      bigEndian_ = false;
    } else if (tiff_.substr(0, 4) == std::string_view("MM\0*", 4)) {
      bigEndian_ = true;
    } else {
      return false;
    }
    return true;
  }

  std::optional<std::uint32_t> FirstIfd() const { return U32(4); }

  // The entry of `tag` in the IFD at `ifd`: the offset of its 12 bytes.
  std::optional<std::size_t> FindEntry(std::uint32_t ifd, std::uint16_t tag) const {
    const auto count = U16(ifd);
    if (!count) return std::nullopt;
    const std::size_t first = std::size_t{ifd} + 2;
    if (first > tiff_.size() || *count > (tiff_.size() - first) / kEntrySize) return std::nullopt;
    for (std::size_t i = 0; i < *count; ++i) {
      const std::size_t entry = first + i * kEntrySize;
      if (U16(entry) == tag) return entry;
    }
    return std::nullopt;
  }

  std::optional<std::uint32_t> SubIfdOffset(std::size_t entry) const {
    const auto type = U16(entry + 2);
    if (type != kLongType && type != kIfdType) return std::nullopt;
    if (U32(entry + 4) != 1u) return std::nullopt;
    return U32(entry + 8);
  }

  // The bytes of an ASCII entry's value: inline for up to four bytes, else at its offset.
  std::optional<std::string_view> AsciiValue(std::size_t entry) const {
    if (U16(entry + 2) != kAsciiType) return std::nullopt;
    const auto count = U32(entry + 4);
    if (!count) return std::nullopt;
    if (*count <= 4) return tiff_.substr(entry + 8, *count);
    const auto offset = U32(entry + 8);
    if (!offset || *offset > tiff_.size() || *count > tiff_.size() - *offset) return std::nullopt;
    return tiff_.substr(*offset, *count);
  }

 private:
  std::optional<std::uint16_t> U16(std::size_t at) const {
    if (at > tiff_.size() || tiff_.size() - at < 2) return std::nullopt;
    const unsigned a = Byte(tiff_, at);
    const unsigned b = Byte(tiff_, at + 1);
    return static_cast<std::uint16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
  }

  std::optional<std::uint32_t> U32(std::size_t at) const {
    const auto first = U16(at);
    const auto second = U16(at + 2);
    if (!first || !second) return std::nullopt;
    return bigEndian_ ? (std::uint32_t{*first} << 16) | *second
                      : (std::uint32_t{*second} << 16) | *first;
  }

  std::string_view tiff_;
  bool bigEndian_ = false;
};

std::optional<TDateTime> TimeOfEntry(const TiffView& tiff, std::uint32_t ifd, std::uint16_t tag) {
  const auto entry = tiff.FindEntry(ifd, tag);
  if (!entry) return std::nullopt;
  const auto value = tiff.AsciiValue(*entry);
  if (!value) return std::nullopt;
  return ParseExifDateTime(*value);
}

}  // namespace

std::optional<TDateTime> TiffCaptureTime(std::string_view bytes) {
  TiffView tiff(bytes);
  if (!tiff.ReadHeader()) return std::nullopt;
  const auto ifd0 = tiff.FirstIfd();
  if (!ifd0) return std::nullopt;
  const auto pointer = tiff.FindEntry(*ifd0, kExifIfdPointer);
  if (!pointer) return std::nullopt;
  const auto exifIfd = tiff.SubIfdOffset(*pointer);
  if (!exifIfd) return std::nullopt;
  if (const auto original = TimeOfEntry(tiff, *exifIfd, kDateTimeOriginal)) return original;
  return TimeOfEntry(tiff, *exifIfd, kDateTimeDigitized);
}

namespace {

// Markers that stand alone, with no length after them.
bool IsStandalone(unsigned marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

constexpr std::string_view kExifHeader("Exif\0\0", 6);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number in value[at, at + width), all digits, or -1.
int Field(std::string_view value, std::size_t at, std::size_t width) {
  int number = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (!IsDigit(value[i])) return -1;
    number = number * 10 + (value[i] - '0');
  }
  return number;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<TDateTime> ParseExifDateTime(std::string_view value) {
  if (value.size() < kDateTimeLength) return std::nullopt;
  if (value[4] != ':' || value[7] != ':' || value[10] != ' ' || value[13] != ':' ||
      value[16] != ':') {
    return std::nullopt;
  }
  const int year = Field(value, 0, 4);
  const int month = Field(value, 5, 2);
  const int day = Field(value, 8, 2);
  const int hour = Field(value, 11, 2);
  const int minute = Field(value, 14, 2);
  const int second = Field(value, 17, 2);
  if (year < 1980 || year > 2107 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
}

std::optional<TDateTime> ExifCaptureTime(std::string_view bytes) {
  ExifStream stream;
  stream.Feed(bytes);
  return stream.CaptureTime();
}

// The walk of the segments from the start of the image to the first APP1 segment that starts
// with "Exif\0\0". It ends at the start of the picture data (SOS) or the end of the image,
// and at anything that is not a marker where one must stand.
void ExifStream::Feed(std::string_view piece) {
  while (!piece.empty() && step_ != Step::Found && step_ != Step::Over) {
    piece.remove_prefix(Take(piece));
  }
}

// Takes what the step in hand needs of `piece` (at least one byte), and says how much.
std::size_t ExifStream::Take(std::string_view piece) {
  const unsigned byte = Byte(piece, 0);
  switch (step_) {
    case Step::Start:
      if (byte != (seen_ == 0 ? 0xFFu : 0xD8u)) {
        step_ = Step::Over;
      } else if (++seen_ == 2) {
        step_ = Step::MarkerByte;
      }
      return 1;
    case Step::MarkerByte:
      step_ = byte == 0xFF ? Step::Fill : Step::Over;
      return 1;
    case Step::Fill:
      if (byte == 0xFF) return 1;
      marker_ = byte;
      if (byte == 0xD9 || byte == 0xDA) {
        step_ = Step::Over;
      } else if (IsStandalone(byte)) {
        step_ = Step::MarkerByte;
      } else {
        step_ = Step::Length;
        seen_ = 0;
        length_ = 0;
      }
      return 1;
    case Step::Length:
      length_ = length_ << 8 | byte;
      if (++seen_ < 2) return 1;
      if (length_ < 2) {
        step_ = Step::Over;
        return 1;
      }
      bodyLeft_ = length_ - 2;
      holding_ = marker_ == 0xE1;
      segment_.clear();
      step_ = Step::Body;
      if (bodyLeft_ == 0) step_ = Step::MarkerByte;
      return 1;
    case Step::Body:
      return TakeBody(piece);
    case Step::Found:
    case Step::Over:
      break;
  }
  return piece.size();
}

std::size_t ExifStream::TakeBody(std::string_view piece) {
  const std::size_t take = std::min(bodyLeft_, piece.size());
  if (holding_) {
    segment_.append(piece.substr(0, take));
    // Only a payload that starts with the header is held to its end.
    const std::size_t header = std::min(segment_.size(), kExifHeader.size());
    holding_ = segment_.compare(0, header, kExifHeader.substr(0, header)) == 0;
  }
  bodyLeft_ -= take;
  if (bodyLeft_ == 0) {
    step_ = holding_ && segment_.size() >= kExifHeader.size() ? Step::Found : Step::MarkerByte;
  }
  return take;
}

std::optional<TDateTime> ExifStream::CaptureTime() const {
  if (step_ != Step::Found) return std::nullopt;
  return TiffCaptureTime(std::string_view(segment_).substr(kExifHeader.size()));
}

}  // namespace hizuke
