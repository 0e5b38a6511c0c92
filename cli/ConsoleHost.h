// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/RunHost.h"

namespace hizuke::cli {

struct ConsoleOptions {
  bool DryRun = false;        // every planned rename is listed, and counted as "would be"
  bool Verbose = false;       // every rename and refusal is listed
  bool ShowSources = false;   // the listing says where each time came from
  bool ShowProgress = false;  // a counter on stderr, for a person watching
};

// The command line's side of one or more runs over a folder: progress, the listing, and the
// counts for one summary of them all.
class ConsoleHost : public RunHost {
 public:
  ConsoleHost(std::string folder, ConsoleOptions options);

  std::string CurrentFolder() override { return folder_; }
  void WaitingForFolder(const std::string& folder) override;
  void BeginProgress(std::size_t count) override;
  void StepProgress(const FileOutcome& outcome) override;
  void StoppedAt(const std::string& name) override { stoppedAt_ = name; }
  void PassedOver(const std::string& name) override { runPassedOver_.push_back(name); }
  void EndProgress() override;
  void RereadFileList() override {}

  // "N selected, R renamed, K kept", and for a run that stopped on an error,
  // ", 1 stopped the run, M not reached".
  std::string Summary() const;
  // The name whose step raised an error, if one did.
  const std::optional<std::string>& Stopper() const { return stoppedAt_; }

  // Called before each run; what the last run did.
  void BeginRun();
  std::size_t RunSelected() const { return runSelected_; }
  std::size_t RunRenamed() const { return runRenamed_; }
  std::size_t Renamed() const { return renamed_; }
  // The names the last run's search passed over, in search order.
  const std::vector<std::string>& RunPassedOver() const { return runPassedOver_; }

 private:
  void List(const FileOutcome& outcome) const;

  std::string folder_;
  ConsoleOptions options_;
  std::size_t selected_ = 0;
  std::size_t done_ = 0;
  std::size_t renamed_ = 0;
  std::size_t runSelected_ = 0;
  std::size_t runDone_ = 0;
  std::size_t runRenamed_ = 0;
  std::optional<std::string> stoppedAt_;
  std::vector<std::string> runPassedOver_;
};

// How a time source is named in a listing: "tag", "exif", "last-write".
const char* SourceWord(TimeSource source);

}  // namespace hizuke::cli
