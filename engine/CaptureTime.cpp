// SPDX-License-Identifier: MIT
#include "engine/CaptureTime.h"

#include "engine/TimeTag.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/StrToInt.h"

namespace hizuke {

TDateTime TagSecondsToDateTime(std::int32_t seconds) {
  // In extended precision, rounded to a double once at the end: the same result the
  // original 80-bit arithmetic gave, so no name comes out a minute off.
  constexpr long double kDaysPerSecond = 1.0L / 86400.0L;
  return static_cast<TDateTime>(static_cast<long double>(seconds) * kDaysPerSecond +
                                static_cast<long double>(UnixDateDelta));
}

CaptureTime ReadCaptureTime(RunTime& runTime, const std::string& path) {
  {
    const TMemoryStream bytes = runTime.ReadWholeFile(path);
    if (const auto value = TimeTagValue(bytes.View())) {
      return {TagSecondsToDateTime(StrToInt(*value)), TimeSource::FromTag};
    }
  }
  const auto packed = runTime.LastWriteDosTime(path);
  if (!packed) throw EConvertError(DateEncodeMessage());
  return {FileDateToDateTime(*packed), TimeSource::FromLastWrite};
}

}  // namespace hizuke
