// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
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

// A value of the form "YYYY:MM:DD HH:MM:SS" (19 bytes; anything after them is not looked at)
// naming a real time in 1980 to 2107.
std::optional<TDateTime> ParseExifDateTime(std::string_view value);

}  // namespace hizuke
