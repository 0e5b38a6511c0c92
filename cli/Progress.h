// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace hizuke::cli {

using ProgressClock = std::chrono::steady_clock;

// How a run has got on, for the progress line.
struct ProgressState {
  std::size_t Done = 0;     // files of this run done, those kept or failed included
  std::size_t Total = 0;    // files this run selected
  std::uint64_t Bytes = 0;  // bytes this run has read
  double Seconds = 0;       // since this run began
};

// "120/5001 files, 1.2 GB read, 20.1 MB/s, 4:03 left", as short as a terminal's width.
std::string ProgressText(const ProgressState& state);

// Says when the line is to be drawn: not before the command has gone on for half a second (a
// short one shows nothing), then at most ten times a second.
class ProgressPace {
 public:
  explicit ProgressPace(ProgressClock::time_point start) : start_(start) {}
  // Whether a line is due now.
  bool Due(ProgressClock::time_point now);

 private:
  ProgressClock::time_point start_;
  std::optional<ProgressClock::time_point> drawn_;
};

}  // namespace hizuke::cli
