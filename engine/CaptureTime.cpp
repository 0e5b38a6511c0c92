// SPDX-License-Identifier: MIT
#include "engine/CaptureTime.h"

#include <optional>

#include "engine/ExifTime.h"
#include "engine/TimeTag.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/StrToInt.h"

namespace hizuke {
namespace {

std::int32_t TagSeconds(std::string_view value, CharWidthRule width) {
  if (const auto seconds = TryStrToInt(value)) return *seconds;
  throw EConvertError(InvalidIntegerMessage(QuotedTagValue(value, width)));
}

// Scans each piece of the file for the tag as soon as it has been read, while it is still in
// the core's cache, instead of reading the whole file back from memory afterwards.
class TagWatch final : public ReadObserver {
 public:
  void Arrived(std::string_view filled) override { search_.Advance(filled); }
  void LastWriteKnown(std::uint32_t packed) override { lastWrite_ = packed; }
  // The entry's last-write time, if the layer told it.
  std::optional<std::uint32_t> LastWrite() const { return lastWrite_; }
  // The tag's offset in the whole file, or npos.
  std::size_t Finish(std::string_view whole) {
    search_.Advance(whole);  // whatever the layer showed, every byte is scanned
    return search_.Found();
  }

 private:
  TimeTagSearch search_;
  std::optional<std::uint32_t> lastWrite_;
};

}  // namespace

TDateTime TagSecondsToDateTime(std::int32_t seconds) {
  // In extended precision, rounded to a double once at the end: the same result the
  // original 80-bit arithmetic gave, so no name comes out a minute off.
  constexpr long double kDaysPerSecond = 1.0L / 86400.0L;
  return static_cast<TDateTime>(static_cast<long double>(seconds) * kDaysPerSecond +
                                static_cast<long double>(UnixDateDelta));
}

TDateTime ShiftedTime(TDateTime time, std::int32_t minutes) {
  if (minutes == 0) return time;
  constexpr long double kDaysPerMinute = 1.0L / 1440.0L;
  return static_cast<TDateTime>(static_cast<long double>(time) +
                                static_cast<long double>(minutes) * kDaysPerMinute);
}

std::string QuotedTagValue(std::string_view value, CharWidthRule width) {
  if (value.size() <= MaxQuotedTagValue) return Printable(value);
  std::size_t end = 0;
  while (end < MaxQuotedTagValue) {
    const std::size_t next = end + width(value.substr(end));
    if (next > MaxQuotedTagValue) break;
    end = next;
  }
  return Printable(value.substr(0, end)) + "...";
}

namespace {

// The time the bytes give, from their tag or (when asked for) their EXIF, or nothing.
std::optional<CaptureTime> TimeInBytes(const TMemoryStream& bytes, TagWatch& watch,
                                       CharWidthRule width, ExifUse exif) {
  if (const std::size_t tag = watch.Finish(bytes.View()); tag != std::string_view::npos) {
    const std::string_view value = TimeTagValueAt(bytes.View(), tag);
    return CaptureTime{TagSecondsToDateTime(TagSeconds(value, width)), TimeSource::FromTag};
  }
  if (exif == ExifUse::Read) {
    if (const auto time = ExifCaptureTime(bytes.View())) {
      return CaptureTime{*time, TimeSource::FromExif};
    }
  }
  return std::nullopt;
}

}  // namespace

CaptureTime ReadCaptureTime(Folder& folder, const std::string& name, ExifUse exif) {
  TagWatch watch;
  std::uint64_t read = 0;
  {
    const TMemoryStream bytes = folder.ReadWholeFileObserved(name, watch);
    read = bytes.View().size();
    if (auto time = TimeInBytes(bytes, watch, folder.CharWidth(), exif)) {
      time->BytesRead = read;
      return *time;
    }
  }
  const auto packed = watch.LastWrite() ? watch.LastWrite() : folder.LastWriteDosTime(name);
  if (!packed) throw EConvertError(DateEncodeMessage());
  return {FileDateToDateTime(*packed), TimeSource::FromLastWrite, read};
}

}  // namespace hizuke
