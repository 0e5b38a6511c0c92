// SPDX-License-Identifier: MIT
#include "cli/FolderCensus.h"

#include "platform/runtime/Language.h"

namespace hizuke::cli {
namespace {

// A name that the dating run leaves alone for its length: over 12 bytes and not dated, in
// the window's shape or in the stricter one of any length.
void CountLongName(Census& census, const std::string& name, const LeftAlone& leftAlone) {
  if (IsDatedName(name) || IsDatedShape(name)) return;
  ++census.LongNames;
  leftAlone(name, MessageId("longer than 12 bytes"));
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
  return census;
}

Census CensusAfterDating(const std::vector<std::string>& passedOver, std::size_t keptShort,
                         const LeftAlone& leftAlone) {
  Census census;
  census.Selectable = keptShort;
  for (const std::string& name : passedOver) CountLongName(census, name, leftAlone);
  return census;
}

}  // namespace hizuke::cli
