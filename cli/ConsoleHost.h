// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/Console.h"
#include "cli/Progress.h"
#include "engine/RunHost.h"

namespace hizuke::cli {

struct ConsoleOptions {
  bool DryRun = false;        // every planned rename is listed, and counted as "would be"
  bool Verbose = false;       // every rename and refusal is listed
  bool ShowSources = false;   // the listing says where each time came from
  bool ShowProgress = false;  // the progress line on stderr, for a person watching
  bool KeepGoing = false;     // a file whose step fails is reported, and the run goes on
};

// The command line's side of one or more runs over a folder: progress, the listing, and the
// counts for one summary of them all. A name that a run keeps or fails is not selected again
// by a later run of the same command (TriedBefore): each is counted once, and told once.
class ConsoleHost : public RunHost {
 public:
  // `folder` as the user named it, as a full path; `runFolder` the same with its delimiter.
  ConsoleHost(std::string folder, std::string runFolder, ConsoleOptions options, Console& console);

  std::string CurrentFolder() override { return folder_; }
  void WaitingForFolder(const std::string& folder) override;
  void BeginProgress(std::size_t count) override;
  void StepProgress(const FileOutcome& outcome) override;
  bool GoesOnAfter(const std::string& name, const Exception* error) override;
  // The names an earlier run of the command kept or failed.
  bool TriedBefore(const std::string& name) override { return notRenamed_.count(name) != 0; }
  void PassedOver(const std::string& name) override { runPassedOver_.push_back(name); }
  void EndProgress() override;
  void RereadFileList() override {}

  // "N selected, R renamed, K kept" ("R renamed with C companions" when companions were),
  // then ", F failed" when files failed, and for a run that stopped on an error, ", 1 stopped
  // the run, M not reached".
  std::string Summary() const;
  // For each refusal that kept files, other than a taken name, the line that tells it: "4
  // kept: permission denied".
  std::vector<std::string> RefusalNotes() const;
  // Whether every selected file was renamed or kept for the usual reason, its name taken, and
  // every companion has its picture's kind of name.
  bool AllWentWell() const;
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
  void List(const FileOutcome& outcome);
  void ListKept(const FileOutcome& outcome);
  // What a step tells beyond its own line: the companions left alone, those apart from their
  // picture, and a group that a companion kept from moving.
  void TellGroup(const FileOutcome& outcome);
  void TellLeftAlone(const std::string& name, const char* why);
  // True the first time a name is kept or fails.
  bool FirstTime(const std::string& name) { return notRenamed_.insert(name).second; }
  void Step(std::uint64_t bytes);

  std::string folder_;
  std::string runFolder_;
  ConsoleOptions options_;
  Console& console_;
  std::size_t selected_ = 0;
  std::size_t renamed_ = 0;
  std::size_t kept_ = 0;
  std::size_t failed_ = 0;
  std::size_t notReached_ = 0;
  std::size_t companions_ = 0;
  std::size_t apart_ = 0;
  std::size_t runSelected_ = 0;
  std::size_t runDone_ = 0;
  std::size_t runRenamed_ = 0;
  std::uint64_t runBytes_ = 0;
  std::set<std::string> notRenamed_;
  std::set<std::string> toldLeftAlone_;  // companions left alone, each told once
  // Each refusal, in the order first met, with how many files it kept.
  std::vector<std::pair<Refusal, std::size_t>> refusals_;
  std::optional<std::string> stoppedAt_;
  std::vector<std::string> runPassedOver_;
  ProgressPace pace_{ProgressClock::now()};
  ProgressClock::time_point runStart_ = ProgressClock::now();
};

// How a time source is named in a listing: "tag", "exif", "last-write".
const char* SourceWord(TimeSource source);

// "hizuke-cli: /full/path/b.jpg: <message>." for the file whose step raised `message`.
std::string FileErrorLine(const std::string& path, const std::string& message);

}  // namespace hizuke::cli
