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

// A name the folder cannot name, which both runs pass over.
void CountUnnamed(Census& census, const std::string& name, const LeftAlone& leftAlone) {
  ++census.Unnamed;
  leftAlone(name, MessageId("characters the code page cannot hold"));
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
      if (!folder.CanName(name)) {
        CountUnnamed(census, name, leftAlone);
      } else if (test(name)) {
        ++census.Selectable;
      } else if (shortToLong) {
        CountLongName(census, name, leftAlone);
      }
    }
  }
  return census;
}

Census CensusAfterRun(Folder& folder, RunKind kind, const std::vector<std::string>& passedOver,
                      std::size_t kept, const LeftAlone& leftAlone) {
  const bool shortToLong = kind == RunKind::ShortToLong;
  Census census;
  census.Selectable = kept;
  for (const std::string& name : passedOver) {
    if (!folder.CanName(name)) {
      CountUnnamed(census, name, leftAlone);
    } else if (shortToLong) {
      CountLongName(census, name, leftAlone);
    }
  }
  return census;
}

}  // namespace hizuke::cli
