// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "cli/DryRunTime.h"
#include "engine/RenameRun.h"
#include "tests/support/RecordingHost.h"

namespace hizuke::test {

// What a run said of each file, in order: "old: renamed" or "old: kept (reason)".
inline std::vector<std::string> SaidOf(const RecordingHost& host) {
  std::vector<std::string> said;
  for (const FileOutcome& outcome : host.Outcomes) {
    said.push_back(outcome.OldName +
                   (outcome.Renamed()
                        ? ": renamed"
                        : ": kept (" + std::string(RefusalText(*outcome.Refused)) + ")"));
  }
  return said;
}

// A dry run of `run` on the folder, then the real one: what each said, in that order.
struct DryAndReal {
  std::vector<std::string> Dry;
  std::vector<std::string> Real;
};

inline DryAndReal RunDryThenReal(const std::string& folder,
                                 void (*run)(RunTime&, RunHost&, const RunOptions&)) {
  cli::DryRunTime dryRun(RunTime::Default());
  RecordingHost planned(folder);
  run(dryRun, planned, {});
  RecordingHost done(folder);
  run(RunTime::Default(), done, {});
  return {SaidOf(planned), SaidOf(done)};
}

}  // namespace hizuke::test
