// SPDX-License-Identifier: MIT
#include "engine/CaptureTime.h"

#include <memory>
#include <new>
#include <optional>

#include "engine/ExifTime.h"
#include "engine/TimeTag.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

constexpr std::align_val_t kLine{TimeTagStream::Carry};

// The buffer every piece of every file is read into, with room in front for the end of the
// piece before, and the piece on a cache line.
struct PieceBuffer {
  char* const Data =
      static_cast<char*>(operator new[](TimeTagStream::Carry + ReadPieceSize, kLine));
  ~PieceBuffer() { operator delete[](Data, kLine); }
  char* Piece() const { return Data + TimeTagStream::Carry; }
};

// One piece buffer for each thread that reads, made at its first read and kept for as long as
// the thread lives, so that its pages are the process's already and stay in the core's cache
// from one file to the next.
char* ThreadsPiece() {
  thread_local const PieceBuffer buffer;
  return buffer.Piece();
}

// What the file's bytes say, once all of them have been read.
struct FileTimes {
  bool Tagged = false;
  std::optional<std::int32_t> TagSeconds;
  std::string QuotedValue;  // the tag value as its error shows it
  std::optional<TDateTime> Exif;
  std::optional<std::uint32_t> LastWrite;  // the entry's, when the open told it
  std::uint64_t BytesRead = 0;
};

// Reads the file to its end, a piece at a time, each piece scanned for the tag (and walked
// for EXIF, when asked) while it is still in the core's cache; the file is closed again
// before anything else is looked at.
FileTimes ReadFileTimes(Folder& folder, const std::string& name, ExifUse exif) {
  const std::unique_ptr<SequentialFile> file = folder.OpenSequential(name);
  char* const piece = ThreadsPiece();
  TimeTagStream tag;
  std::optional<ExifStream> exifStream;
  if (exif == ExifUse::Read) exifStream.emplace();
  FileTimes times;
  for (std::size_t got; (got = file->Read(piece, ReadPieceSize)) > 0; times.BytesRead += got) {
    if (exifStream && !tag.Found()) exifStream->Feed({piece, got});
    tag.Arrived(piece, got);
  }
  tag.Ended();
  times.Tagged = tag.Found();
  if (times.Tagged) {
    times.TagSeconds = tag.Seconds();
    if (!times.TagSeconds) times.QuotedValue = QuotedTagValue(tag.ValueStart(), folder.CharWidth());
  } else if (exifStream) {
    times.Exif = exifStream->CaptureTime();
  }
  times.LastWrite = file->LastWriteDosTime();
  return times;
}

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

CaptureTime ReadCaptureTime(Folder& folder, const std::string& name, ExifUse exif) {
  const FileTimes times = ReadFileTimes(folder, name, exif);
  if (times.Tagged) {
    if (!times.TagSeconds) throw EConvertError(InvalidIntegerMessage(times.QuotedValue));
    return {TagSecondsToDateTime(*times.TagSeconds), TimeSource::FromTag, times.BytesRead};
  }
  if (times.Exif) return {*times.Exif, TimeSource::FromExif, times.BytesRead};
  const auto packed = times.LastWrite ? times.LastWrite : folder.LastWriteDosTime(name);
  if (!packed) throw EConvertError(DateEncodeMessage());
  return {FileDateToDateTime(*packed), TimeSource::FromLastWrite, times.BytesRead};
}

}  // namespace hizuke
