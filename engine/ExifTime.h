// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/DateTime.h"

namespace hizuke {

// The camera's own record of when the picture was taken: DateTimeOriginal, else
// DateTimeDigitized, from the Exif sub-IFD of the JPEG's first APP1 "Exif" segment, as the
// camera's wall-clock time (no time-zone shift). IFD0's DateTime is a last-edit time and is
// not looked at. Nothing when the bytes hold no usable time: no segment, a broken structure,
// an all-zero or blank value, a value outside 1980 to 2107. Reads only within `bytes`.
std::optional<TDateTime> ExifCaptureTime(std::string_view bytes);

// The same time from a TIFF block as EXIF stores it ("II*\0" or "MM\0*", IFD0, the Exif
// IFD), whatever container held it: every offset counts from the block's first byte, and
// nothing outside `tiff` is read.
std::optional<TDateTime> TiffCaptureTime(std::string_view tiff);

// ExifCaptureTime of a file whose bytes arrive piece by piece: the segments before the first
// "Exif" one are passed over as they go by, and only that segment is held, at most 64 KiB as
// every JPEG segment is. Its result is ExifCaptureTime's of the whole file, whatever the
// pieces.
class ExifStream {
 public:
  // The file's next bytes.
  void Feed(std::string_view piece);
  // ExifCaptureTime of the bytes fed so far.
  std::optional<TDateTime> CaptureTime() const;

 private:
  std::size_t Take(std::string_view piece);
  std::size_t TakeBody(std::string_view piece);

  enum class Step : unsigned char {
    Start,       // the two bytes of the start-of-image marker
    MarkerByte,  // the 0xFF that starts a marker
    Fill,        // 0xFF fill bytes, then the marker's own byte
    Length,      // the segment's two length bytes
    Body,        // the segment's payload
    Found,       // the first "Exif" segment is held
    Over,        // the file holds none: the walk stopped
  };
  Step step_ = Step::Start;
  std::size_t seen_ = 0;  // of the start marker or the length bytes
  unsigned marker_ = 0;
  std::size_t length_ = 0;    // the payload's size
  std::size_t bodyLeft_ = 0;  // of the payload still to come
  bool holding_ = false;      // the payload may be the "Exif" one and is kept
  std::string segment_;
};

// A value of the form "YYYY:MM:DD HH:MM:SS" (19 bytes; anything after them is not looked at)
// naming a real time in 1980 to 2107.
std::optional<TDateTime> ParseExifDateTime(std::string_view value);

}  // namespace hizuke
