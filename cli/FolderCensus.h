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
  std::size_t Unnamed = 0;     // picture names the folder cannot name (Folder::CanName)
};

using LeftAlone = std::function<void(const std::string& name, const char* why)>;

// Counts the folder's entries that the options' patterns find for a run of `kind`, and those
// both runs leave alone because the folder cannot name them; for "Short to Long", also the
// others that run leaves alone. Each one left alone is told to `leftAlone` with the reason.
Census TakeCensus(Folder& folder, RunKind kind, const RunOptions& options,
                  const LeftAlone& leftAlone);

// The same counts after a run of `kind` whose search saw every name and which stopped on no
// error, without looking at the folder again: the names left alone are the ones it passed
// over (a run renames none of them, and dating makes only dated names), and the selectable
// ones left are the `kept` it selected and did not rename.
Census CensusAfterRun(Folder& folder, RunKind kind, const std::vector<std::string>& passedOver,
                      std::size_t kept, const LeftAlone& leftAlone);

}  // namespace hizuke::cli
