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

void CountJpegNames(Census& census, RunTime& runTime, const std::string& runFolder,
                    const LeftAlone& leftAlone) {
  std::string name;
  const auto jpegs = runTime.FindFirst(runFolder + "*.jpeg", faAnyFile);
  while (jpegs->Next(name)) {
    ++census.JpegNames;
    leftAlone(name, MessageId("not *.jpg"));
  }
}

}  // namespace

Census TakeCensus(RunTime& runTime, const std::string& runFolder, NameTest test, bool shortToLong,
                  const LeftAlone& leftAlone) {
  Census census;
  std::string name;
  const auto pictures = runTime.FindFirst(runFolder + std::string(RunPattern), faAnyFile);
  while (pictures->Next(name)) {
    if (test(name)) {
      ++census.Selectable;
    } else if (shortToLong) {
      CountLongName(census, name, leftAlone);
    }
  }
  if (shortToLong) CountJpegNames(census, runTime, runFolder, leftAlone);
  return census;
}

Census CensusAfterDating(RunTime& runTime, const std::string& runFolder,
                         const std::vector<std::string>& passedOver, std::size_t keptShort,
                         const LeftAlone& leftAlone) {
  Census census;
  census.Selectable = keptShort;
  for (const std::string& name : passedOver) CountLongName(census, name, leftAlone);
  CountJpegNames(census, runTime, runFolder, leftAlone);
  return census;
}

}  // namespace hizuke::cli
