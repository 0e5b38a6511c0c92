// SPDX-License-Identifier: MIT
#include "engine/DatedName.h"

namespace hizuke {
namespace {

// Index 17 is the 18th byte, the first one after the source mark at index 16.
constexpr std::size_t kShortNameStart = DatedPrefixLength;  // byte 18, counted from 0
constexpr std::size_t kLongestShortName = 13;

// EXIF and tag times share the space, so a dated name alone cannot tell them apart.
char SourceMark(TimeSource source) { return source == TimeSource::FromLastWrite ? '_' : ' '; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What each byte of "yyyy-mm-dd hh;nn" must be: a digit where 'd' stands, else itself.
constexpr std::string_view kDatedShape = "dddd-dd-dd dd;dd";

}  // namespace

std::string ComposeDatedName(TDateTime time, TimeSource source, std::string_view shortName) {
  std::string name;
  name.reserve(kShortNameStart + shortName.size());
  name += FormatDateTime("yyyy", time);
  name += '-';
  name += FormatDateTime("mm", time);
  name += '-';
  name += FormatDateTime("dd", time);
  name += ' ';
  name += FormatDateTime("hh", time);
  name += ';';
  // "nn" is minutes, since "mm" is the month; the ";" stands where a ":" would, which Windows
  // forbids in file names.
  name += FormatDateTime("nn", time);
  name += SourceMark(source);
  name += shortName;
  return name;
}

bool IsDatedName(std::string_view name) {
  // The size test comes first, so indexes up to 16 exist when they are read.
  return name.size() > 20 && name.size() < 32 && name[10] == ' ' && name[13] == ';' &&
         (name[16] == ' ' || name[16] == '_');
}

bool IsDatedShape(std::string_view name) {
  // At least one byte must follow the prefix, so a bare 17-byte prefix is refused.
  if (name.size() <= kShortNameStart) return false;
  for (std::size_t i = 0; i < kDatedShape.size(); ++i) {
    const bool fits = kDatedShape[i] == 'd' ? IsDigit(name[i]) : name[i] == kDatedShape[i];
    if (!fits) return false;
  }
  return name[16] == ' ' || name[16] == '_';
}

std::string UndatedNameOf(std::string_view datedName) {
  // "2024-05-01 09;30 DSC1.JPG" gives "DSC1.JPG"; 17 bytes or fewer give an empty string.
  if (datedName.size() <= kShortNameStart) return {};
  return std::string(datedName.substr(kShortNameStart));
}

std::string ShortNameOf(std::string_view datedName) {
  if (datedName.size() <= kShortNameStart) return {};
  // A 31-byte name has 14 bytes after the prefix, and the last is cut.
  return std::string(datedName.substr(kShortNameStart, kLongestShortName));
}

}  // namespace hizuke
