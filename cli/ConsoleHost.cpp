// SPDX-License-Identifier: MIT
#include "cli/ConsoleHost.h"

namespace hizuke::cli {
namespace {

void WriteBytes(std::FILE* to, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), to);
}

}  // namespace

ConsoleHost::ConsoleHost(std::string folder, bool dryRun, bool showProgress)
    : folder_(std::move(folder)), dryRun_(dryRun), showProgress_(showProgress) {}

void ConsoleHost::BeginProgress(std::size_t count) { selected_ = count; }

void ConsoleHost::StepProgress(const FileOutcome& outcome) {
  ++done_;
  if (outcome.Renamed) ++renamed_;
  if (dryRun_) {
    WriteBytes(stdout, outcome.OldName + " -> " + outcome.NewName);
    std::fputs(outcome.Renamed ? "\n" : "  (name taken: would be kept)\n", stdout);
  }
  if (showProgress_) std::fprintf(stderr, "\r%zu/%zu", done_, selected_);
}

void ConsoleHost::EndProgress() {
  if (showProgress_) std::fputc('\n', stderr);
}

std::string ConsoleHost::Summary() const {
  const std::string would = dryRun_ ? "would be " : "";
  std::string line = std::to_string(selected_) + " selected, " + std::to_string(renamed_) + " " +
                     would + "renamed, " + std::to_string(done_ - renamed_) + " " + would +
                     "kept (rename refused)";
  // Only a run that stopped on an error leaves names it never reached.
  if (done_ < selected_) line += ", " + std::to_string(selected_ - done_) + " not reached";
  return line;
}

}  // namespace hizuke::cli
