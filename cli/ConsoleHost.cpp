// SPDX-License-Identifier: MIT
#include "cli/ConsoleHost.h"

namespace hizuke::cli {
namespace {

void WriteLine(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

const char* SourceWord(TimeSource source) {
  switch (source) {
    case TimeSource::FromTag:
      return "tag";
    case TimeSource::FromExif:
      return "exif";
    case TimeSource::FromLastWrite:
      break;
  }
  return "last-write";
}

ConsoleHost::ConsoleHost(std::string folder, ConsoleOptions options)
    : folder_(std::move(folder)), options_(options) {}

// Said at once, whatever the options: a command that seems to hang should tell why.
void ConsoleHost::WaitingForFolder(const std::string&) {
  std::fprintf(stderr, "hizuke-cli: waiting for another run on %s to end\n", folder_.c_str());
  std::fflush(stderr);
}

void ConsoleHost::BeginRun() {
  runSelected_ = 0;
  runDone_ = 0;
  runRenamed_ = 0;
  runPassedOver_.clear();
}

void ConsoleHost::BeginProgress(std::size_t count) {
  runSelected_ = count;
  selected_ += count;
}

void ConsoleHost::StepProgress(const FileOutcome& outcome) {
  ++done_;
  ++runDone_;
  if (outcome.Renamed) {
    ++renamed_;
    ++runRenamed_;
  }
  List(outcome);
  if (options_.ShowProgress) std::fprintf(stderr, "\r%zu/%zu", runDone_, runSelected_);
}

void ConsoleHost::List(const FileOutcome& outcome) const {
  if (!options_.DryRun && !options_.Verbose) return;
  if (!outcome.Renamed && !options_.DryRun) {
    WriteLine(outcome.OldName + ": kept (" + outcome.Refusal + ")");
    return;
  }
  std::string line = outcome.OldName + " -> " + outcome.NewName;
  if (!outcome.Renamed) {
    line += "  (" + outcome.Refusal + ": would be kept)";
  } else if (options_.ShowSources && outcome.Source) {
    line += "  (time from " + std::string(SourceWord(*outcome.Source)) + ")";
  }
  WriteLine(line);
}

void ConsoleHost::EndProgress() {
  if (options_.ShowProgress) std::fputc('\n', stderr);
}

std::string ConsoleHost::Summary() const {
  const std::string would = options_.DryRun ? "would be " : "";
  std::string line = std::to_string(selected_) + " selected, " + std::to_string(renamed_) + " " +
                     would + "renamed, " + std::to_string(done_ - renamed_) + " " + would + "kept";
  if (stoppedAt_) {
    line += ", 1 stopped the run, " + std::to_string(selected_ - done_ - 1) + " not reached";
  }
  return line;
}

}  // namespace hizuke::cli
