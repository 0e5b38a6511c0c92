// SPDX-License-Identifier: MIT
#include "engine/DatedName.h"

namespace hizuke {
namespace {

// Builds dated names, recognises them and takes the short name back out, all by fixed byte
// positions. The date and time fill 16 bytes and the source mark one, so the short name starts at
// offset 17.
constexpr std::size_t kShortNameStart = 17;  // byte 18, counted from 0
constexpr std::size_t kLongestShortName = 13;

char SourceMark(TimeSource source) { return source == TimeSource::FromLastWrite ? '_' : ' '; }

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
  // Minutes are "nn", since "mm" is the month.
  name += FormatDateTime("nn", time);
  name += SourceMark(source);
  name += shortName;
  return name;
}

bool IsDatedName(std::string_view name) {
  return name.size() > 20 && name.size() < 32 && name[10] == ' ' && name[13] == ';' &&
         (name[16] == ' ' || name[16] == '_');
}

std::string ShortNameOf(std::string_view datedName) {
  // Nothing follows the prefix here; the test also keeps substr from throwing on a start beyond
  // the end.
  if (datedName.size() <= kShortNameStart) return {};
  return std::string(datedName.substr(kShortNameStart, kLongestShortName));
}

}  // namespace hizuke
