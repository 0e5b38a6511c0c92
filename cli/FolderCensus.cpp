// SPDX-License-Identifier: MIT
#include "cli/FolderCensus.h"

namespace hizuke::cli {

Census TakeCensus(RunTime& runTime, const std::string& runFolder, NameTest test, bool shortToLong,
                  const std::function<void(const std::string& name, const char* why)>& leftAlone) {
  Census census;
  std::string name;
  const auto pictures = runTime.FindFirst(runFolder + std::string(RunPattern), faAnyFile);
  while (pictures->Next(name)) {
    if (test(name)) {
      ++census.Selectable;
    } else if (shortToLong && !IsDatedName(name)) {
      ++census.LongNames;
      leftAlone(name, "longer than 12 bytes");
    }
  }
  if (!shortToLong) return census;
  const auto jpegs = runTime.FindFirst(runFolder + "*.jpeg", faAnyFile);
  while (jpegs->Next(name)) {
    ++census.JpegNames;
    leftAlone(name, "not *.jpg");
  }
  return census;
}

}  // namespace hizuke::cli
