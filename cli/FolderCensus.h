// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/RenameRun.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::cli {

// What a folder holds for a run, looked at once its runs are done.
struct Census {
  std::size_t Selectable = 0;  // names that pass the run's test
  std::size_t LongNames = 0;   // picture names over 12 bytes that are not dated names
};

using LeftAlone = std::function<void(const std::string& name, const char* why)>;

// Counts the folder's entries that the options' patterns find for a run of `kind`; for
// "Short to Long", also those that run leaves alone, each told to `leftAlone` with the reason.
Census TakeCensus(Folder& folder, RunKind kind, const RunOptions& options,
                  const LeftAlone& leftAlone);

// The same counts after a dating run whose search saw every picture's name and which stopped
// on no error, without looking at the folder again: the long names are the ones it passed
// over (a run renames none of them and makes only dated names), and the short ones left are
// the `keptShort` it selected and did not rename.
Census CensusAfterDating(const std::vector<std::string>& passedOver, std::size_t keptShort,
                         const LeftAlone& leftAlone);

}  // namespace hizuke::cli
