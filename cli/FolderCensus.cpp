// SPDX-License-Identifier: MIT
#include "cli/FolderCensus.h"

#include "platform/runtime/Language.h"

namespace hizuke::cli {
namespace {

// A name that the dating run leaves alone for its length: over 12 bytes and not dated.
void CountLongName(Census& census, const std::string& name, const LeftAlone& leftAlone) {
  if (IsDatedName(name)) return;
  ++census.LongNames;
  leftAlone(name, MessageId("longer than 12 bytes"));
}

void CountJpegNames(Census& census, Folder& folder, const LeftAlone& leftAlone) {
  std::string name;
  const auto jpegs = folder.FindFirst("*.jpeg", faAnyFile);
  while (jpegs->Next(name)) {
    ++census.JpegNames;
    leftAlone(name, MessageId("not *.jpg"));
  }
}

}  // namespace

Census TakeCensus(Folder& folder, RunKind kind, const RunOptions& options,
                  const LeftAlone& leftAlone) {
  const bool shortToLong = kind == RunKind::ShortToLong;
  const NameTest test = shortToLong ? options.ShortNames : options.DatedNames;
  Census census;
  std::string name;
  for (const std::string& pattern : options.Patterns) {
    const auto pictures = folder.FindFirst(pattern, faAnyFile);
    while (pictures->Next(name)) {
      if (test(name)) {
        ++census.Selectable;
      } else if (shortToLong) {
        CountLongName(census, name, leftAlone);
      }
    }
  }
  if (shortToLong) CountJpegNames(census, folder, leftAlone);
  return census;
}

Census CensusAfterDating(Folder& folder, const std::vector<std::string>& passedOver,
                         std::size_t keptShort, const LeftAlone& leftAlone) {
  Census census;
  census.Selectable = keptShort;
  for (const std::string& name : passedOver) CountLongName(census, name, leftAlone);
  CountJpegNames(census, folder, leftAlone);
  return census;
}

}  // namespace hizuke::cli
