// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "engine/DatedName.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

struct CaptureTime {
  TDateTime Time = 0;
  TimeSource Source = TimeSource::FromTag;
};

// Seconds since 1970-01-01 00:00, with no time-zone adjustment.
TDateTime TagSecondsToDateTime(std::int32_t seconds);

// The time from the file's first time tag, or else its last-write time in local time.
// Raises the run-time layer's errors for a file that cannot be opened or read, a tag value
// that is not a whole number, and a last-write time that has no packed form.
CaptureTime ReadCaptureTime(RunTime& runTime, const std::string& path);

}  // namespace hizuke
