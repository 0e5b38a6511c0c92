// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/RenameRun.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::cli {

// What a folder holds for a run, looked at once its runs are done.
struct Census {
  std::size_t Selectable = 0;  // names that pass the run's test
  std::size_t LongNames = 0;   // *.jpg names over 12 bytes that are not dated names
  std::size_t JpegNames = 0;   // *.jpeg names, which the run pattern does not take
};

// Counts the folder's entries; with `shortToLong`, also those that run leaves alone, and
// tells each of them to `leftAlone` with the reason.
Census TakeCensus(RunTime& runTime, const std::string& runFolder, NameTest test, bool shortToLong,
                  const std::function<void(const std::string& name, const char* why)>& leftAlone);

}  // namespace hizuke::cli
