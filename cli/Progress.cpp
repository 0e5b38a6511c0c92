// SPDX-License-Identifier: MIT
#include "cli/Progress.h"

#include <cstdio>

#include "platform/runtime/Language.h"

namespace hizuke::cli {
namespace {

// Words the progress line and limits how often it is drawn. ProgressText adds the rate and the
// time left only once there are figures to divide by, and ProgressPace remembers the last draw it
// allowed.
constexpr auto kFirstDraw = std::chrono::milliseconds(500);
constexpr auto kRedraw = std::chrono::milliseconds(100);

// Decimal units, as card makers and file managers count: "812 kB", "1.2 GB".
std::string Amount(double bytes) {
  const char* units[] = {"B", "kB", "MB", "GB", "TB"};
  std::size_t unit = 0;
  // From 999.5 on, "%.0f" would round up to 1000, so the next unit is taken: 999600 bytes become
  // "1.0 MB", not "1000 kB".
  while (bytes >= 999.5 && unit + 1 < std::size(units)) {
    bytes /= 1000;
    ++unit;
  }
  char text[32];
  // 99.95 and above would print as "100.0", so the decimal is dropped there.
  if (unit == 0 || bytes >= 99.95) {
    std::snprintf(text, sizeof text, "%.0f %s", bytes, units[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", bytes, units[unit]);
  }
  return text;
}

// "0:07", "4:03", "1:02:09".
std::string Duration(double seconds) {
  // Rounded before it is split, so 59.6 seconds give "1:00" and not "0:60".
  const auto whole = static_cast<unsigned long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lu:%02lu:%02lu", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lu:%02lu", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

// Whole sentences, so that a translation joins the parts as its language does.
std::string ProgressText(const ProgressState& state) {
  const std::string done = std::to_string(state.Done);
  const std::string total = std::to_string(state.Total);
  if (state.Seconds <= 0) return FormatText(Translated("%s/%s files"), {done, total});
  const std::string read = Amount(static_cast<double>(state.Bytes));
  const std::string rate = Amount(static_cast<double>(state.Bytes) / state.Seconds);
  // Keeps the estimate below from dividing by zero, and its unsigned subtraction from wrapping.
  if (state.Done == 0 || state.Done >= state.Total) {
    return FormatText(Translated("%s/%s files, %s read, %s/s"), {done, total, read, rate});
  }
  // Assumes the remaining files take the average time so far: 20 of 100 done in 10 seconds leaves
  // 40.
  const double left = state.Seconds * static_cast<double>(state.Total - state.Done) /
                      static_cast<double>(state.Done);
  return FormatText(Translated("%s/%s files, %s read, %s/s, %s left"),
                    {done, total, read, rate, Duration(left)});
}

bool ProgressPace::Due(ProgressClock::time_point now) {
  if (now - start_ < kFirstDraw) return false;
  if (drawn_ && now - *drawn_ < kRedraw) return false;
  // Set only when the answer is true, so each true answer starts a new wait of 100 ms.
  drawn_ = now;
  return true;
}

}  // namespace hizuke::cli
