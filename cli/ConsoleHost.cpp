// SPDX-License-Identifier: MIT
#include "cli/ConsoleHost.h"

#include <algorithm>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::cli {
namespace {

std::string Count(std::size_t count) { return std::to_string(count); }

}  // namespace

const char* SourceWord(TimeSource source) {
  switch (source) {
    case TimeSource::FromTag:
      return MessageId("tag");
    case TimeSource::FromExif:
      return MessageId("exif");
    case TimeSource::FromLastWrite:
      break;
  }
  return MessageId("last-write");
}

std::string FileErrorLine(const std::string& path, const std::string& message) {
  return std::string(ProgramPrefix) + path + ": " +
         WithFullStop(message, RunTime::Default().CharWidth());
}

ConsoleHost::ConsoleHost(std::string folder, std::string runFolder, ConsoleOptions options,
                         Console& console)
    : folder_(std::move(folder)),
      runFolder_(std::move(runFolder)),
      options_(options),
      console_(console) {}

// Said at once, whatever the options: a command that seems to hang should tell why.
void ConsoleHost::WaitingForFolder(const std::string&) {
  console_.Note(FormatText(Translated("waiting for another run on %s to end"), {folder_}));
  std::fflush(stderr);
}

void ConsoleHost::BeginRun() {
  runSelected_ = 0;
  runDone_ = 0;
  runRenamed_ = 0;
  runBytes_ = 0;
  runStart_ = ProgressClock::now();
  runPassedOver_.clear();
}

void ConsoleHost::BeginProgress(std::size_t count) { runSelected_ = count; }

void ConsoleHost::StepProgress(const FileOutcome& outcome) {
  if (outcome.Renamed()) {
    ++selected_;
    ++renamed_;
    ++runRenamed_;
    List(outcome);
  } else if (FirstTime(outcome.OldName)) {
    ++selected_;
    ++kept_;
    const auto known = std::find_if(refusals_.begin(), refusals_.end(), [&](const auto& refusal) {
      return refusal.first == *outcome.Refused;
    });
    if (known == refusals_.end()) {
      refusals_.emplace_back(*outcome.Refused, 1);
    } else {
      ++known->second;
    }
    List(outcome);
  }
  Step(outcome.BytesRead);
}

bool ConsoleHost::GoesOnAfter(const std::string& name, const Exception* error) {
  if (!options_.KeepGoing || error == nullptr) {
    stoppedAt_ = name;
    return false;
  }
  if (FirstTime(name)) {
    ++selected_;
    ++failed_;
    console_.Err(FileErrorLine(runFolder_ + name, error->Message()));
  }
  Step(0);
  return true;
}

void ConsoleHost::Step(std::uint64_t bytes) {
  ++runDone_;
  runBytes_ += bytes;
  if (!options_.ShowProgress) return;
  const ProgressClock::time_point now = ProgressClock::now();
  if (!pace_.Due(now)) return;
  const double seconds = std::chrono::duration<double>(now - runStart_).count();
  console_.DrawProgress(ProgressText({runDone_, runSelected_, runBytes_, seconds}));
}

void ConsoleHost::List(const FileOutcome& outcome) {
  if (!options_.DryRun && !options_.Verbose) return;
  if (outcome.Refused) {
    const std::string reason = Translated(RefusalText(*outcome.Refused));
    console_.Out(options_.DryRun
                     ? FormatText(Translated("%s -> %s  (%s: would be kept)"),
                                  {outcome.OldName, outcome.NewName, reason})
                     : FormatText(Translated("%s: kept (%s)"), {outcome.OldName, reason}));
  } else if (options_.ShowSources && outcome.Source) {
    console_.Out(
        FormatText(Translated("%s -> %s  (time from %s)"),
                   {outcome.OldName, outcome.NewName, Translated(SourceWord(*outcome.Source))}));
  } else {
    console_.Out(FormatText(Translated("%s -> %s"), {outcome.OldName, outcome.NewName}));
  }
}

void ConsoleHost::EndProgress() {
  console_.EraseProgress();
  if (stoppedAt_ && runSelected_ > runDone_) {
    if (FirstTime(*stoppedAt_)) ++selected_;
    notReached_ += runSelected_ - runDone_ - 1;
    selected_ += runSelected_ - runDone_ - 1;
  }
}

std::string ConsoleHost::Summary() const {
  const bool dry = options_.DryRun;
  std::string line =
      FormatText(Translated("%s selected"), {Count(selected_)}) + ", " +
      FormatText(Translated(dry ? MessageId("%s would be renamed") : MessageId("%s renamed")),
                 {Count(renamed_)}) +
      ", " +
      FormatText(Translated(dry ? MessageId("%s would be kept") : MessageId("%s kept")),
                 {Count(kept_)});
  if (failed_ > 0) line += ", " + FormatText(Translated("%s failed"), {Count(failed_)});
  if (stoppedAt_) {
    line += ", " + Translated("1 stopped the run") + ", " +
            FormatText(Translated("%s not reached"), {Count(notReached_)});
  }
  return line;
}

std::vector<std::string> ConsoleHost::RefusalNotes() const {
  std::vector<std::string> notes;
  for (const auto& [refusal, count] : refusals_) {
    if (refusal == Refusal::NameTaken) continue;
    const char* pattern =
        options_.DryRun ? MessageId("%s would be kept: %s") : MessageId("%s kept: %s");
    notes.push_back(
        FormatText(Translated(pattern), {Count(count), Translated(RefusalText(refusal))}));
  }
  return notes;
}

bool ConsoleHost::AllWentWell() const {
  const bool onlyTaken = std::all_of(refusals_.begin(), refusals_.end(), [](const auto& refusal) {
    return refusal.first == Refusal::NameTaken;
  });
  return !stoppedAt_ && failed_ == 0 && onlyTaken;
}

}  // namespace hizuke::cli
