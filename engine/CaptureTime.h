// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DatedName.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

struct CaptureTime {
  TDateTime Time = 0;
  TimeSource Source = TimeSource::FromTag;
  std::uint64_t BytesRead = 0;  // the file's bytes, every one of them read
};

// How much of a file is read at a time, into one buffer that is used again for every piece
// of every file: a run holds no more of a file than this, whatever the file's size.
inline constexpr std::size_t ReadPieceSize = 256 * 1024;

// Whether a file without a time tag is asked for its EXIF time before its last-write time.
enum class ExifUse { Ignore, Read };

// Seconds since 1970-01-01 00:00, with no time-zone adjustment.
TDateTime TagSecondsToDateTime(std::int32_t seconds);

// `minutes` later (earlier when negative), in extended precision and rounded to a double once,
// so that a whole minute's shift moves a time by exactly that much in its dated name.
TDateTime ShiftedTime(TDateTime time, std::int32_t minutes);

// How much of a tag value an error quotes: a value with no CR or NUL runs on to the end of
// the file, which may be megabytes.
inline constexpr std::size_t MaxQuotedTagValue = 64;

// The value as the error quotes it: whole when it has at most MaxQuotedTagValue bytes, else
// its first characters that fit in them, followed by "...". Bytes that are no printable text
// in the platform's code page are shown as "\xHH" (see Printable): the value is a picture's
// bytes, and the message goes to a terminal or an error box.
std::string QuotedTagValue(std::string_view value, CharWidthRule width);

// The time from the file's first time tag, or else (when asked) its EXIF time, or else its
// last-write time in local time. Raises the run-time layer's errors for a file that cannot
// be opened or read, a tag value that is not a whole number, and a last-write time that has
// no packed form; EXIF that cannot be used is passed over, never an error. The file is the
// entry `name` of the run's folder. It is read to its end, piece by piece, whatever it holds:
// the first tag wins, and a file that cannot be read to its end is the read error.
CaptureTime ReadCaptureTime(Folder& folder, const std::string& name,
                            ExifUse exif = ExifUse::Ignore);

}  // namespace hizuke
