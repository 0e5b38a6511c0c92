// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CaptureTime.h"
#include "engine/DatedName.h"

namespace hizuke {

// The window's pattern: the entries a run looks at.
inline constexpr std::string_view RunPattern = "*.jpg";
// The other name JPEG files are given, which the command line takes as well.
inline constexpr std::string_view JpegPattern = "*.jpeg";

using NameTest = bool (*)(std::string_view name);
using NameRestore = std::string (*)(std::string_view datedName);

// Names of at most 12 bytes, whatever their characters.
bool IsShortName(std::string_view name);
// Names of any length that have no dated shape (IsDatedShape).
bool IsUndatedName(std::string_view name);

// What a run selects and how it dates what it selects: one value that whoever starts a run
// hands to it, so that a new kind of file or a new way to date one is a field here, set where
// the run is started and read where it is used (SelectNames, RenameShortToLong,
// RenameLongToShort), and nothing on the way between changes. The default is the window's:
// "*.jpg", the 12-byte test and the dated shape, the time tag and then the last-write time,
// each file renamed alone.
struct RunOptions {
  // The folder is searched with each pattern in turn, and the run takes the names in that
  // order. No name may match two of them (a second pattern is a kind of file of its own).
  // Every entry a pattern matches is a picture: never another picture's companion.
  std::vector<std::string> Patterns{std::string(RunPattern)};
  // The names "Short to Long" takes, and those "Long to Short" takes.
  NameTest ShortNames = IsShortName;
  NameTest DatedNames = IsDatedName;
  // The name "Long to Short" gives a dated one.
  NameRestore RestoredName = ShortNameOf;
  // Whether a file without a time tag is asked for its EXIF time before its last-write time.
  ExifUse Exif = ExifUse::Ignore;
  // Minutes added to every capture time before its dated name is made.
  std::int32_t ShiftMinutes = 0;
  // Whether the other entries named after a picture (its RAW, its sidecars) are renamed with
  // it, as one group (engine/Companions.h).
  bool Companions = false;
};

}  // namespace hizuke
