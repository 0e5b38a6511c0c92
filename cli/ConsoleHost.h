// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/RunHost.h"

namespace hizuke::cli {

// The command line's side of a run: the folder it was given, progress for a person
// watching, the planned renames of a dry run, and the counts for the summary.
class ConsoleHost : public RunHost {
 public:
  ConsoleHost(std::string folder, bool dryRun, bool showProgress);

  std::string CurrentFolder() override { return folder_; }
  void BeginProgress(std::size_t count) override;
  void StepProgress(const FileOutcome& outcome) override;
  void EndProgress() override;
  void RereadFileList() override {}

  std::string Summary() const;
  std::size_t Selected() const { return selected_; }

 private:
  std::string folder_;
  bool dryRun_;
  bool showProgress_;
  std::size_t selected_ = 0;
  std::size_t done_ = 0;
  std::size_t renamed_ = 0;
};

}  // namespace hizuke::cli
