// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/DateTime.h"

namespace hizuke {

// Where a capture time came from; a dated name shows it in its 17th byte. A time the
// camera recorded in the file's EXIF data is a time from inside the file, like the tag's.
enum class TimeSource { FromTag, FromLastWrite, FromExif };

// "yyyy-mm-dd hh;nn" and the source mark ("_" from the last-write time, " " otherwise)
// in front of the unchanged short name. Seconds are dropped, not rounded into the minute.
std::string ComposeDatedName(TDateTime time, TimeSource source, std::string_view shortName);

// The shape of a dated name: 21 to 31 bytes, byte 11 a space, byte 14 ";", byte 17 a
// space or "_" (positions from 1). Nothing else is looked at.
bool IsDatedName(std::string_view name);

// The bytes from position 18 on, at most 13 of them.
std::string ShortNameOf(std::string_view datedName);

// How many bytes a dated name puts before the name it was made from: the date, the time and
// the source mark.
inline constexpr std::size_t DatedPrefixLength = 17;

// The dated shape at any length, held closer than IsDatedName, so that a long name that only
// happens to have a space at byte 11 is not taken for one: more than 17 bytes, digits at
// bytes 1-4, 6-7, 9-10, 12-13 and 15-16, "-" at 5 and 8, a space at 11, ";" at 14, and a
// space or "_" at 17.
bool IsDatedShape(std::string_view name);

// Every byte from position 18 on, however many: the whole name a dated name was made from.
std::string UndatedNameOf(std::string_view datedName);

}  // namespace hizuke
