// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace hizuke {

// The platform's date-time: days since 1899-12-30 00:00, the fraction being the time of day.
using TDateTime = double;

// Days from 1899-12-30 to 1970-01-01.
inline constexpr TDateTime UnixDateDelta = 25569;

struct DateTimeFields {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int MilliSecond = 0;

  friend bool operator==(const DateTimeFields&, const DateTimeFields&) = default;
};

// Both raise EConvertError with the date message for a field out of range
// (years 1 to 9999, real calendar days, hours 0-23, minutes and seconds 0-59).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int milliSecond);

// Rounds to the nearest millisecond first, so 09:05:59.9996 is 09:06:00.000. A date-time
// outside years 1 to 9999 (or not a number) raises EConvertError.
DateTimeFields DecodeDateTime(TDateTime value);

// Fields by pattern: yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s; any other byte is copied.
// Minutes are "nn", so "mm" is always the month.
std::string FormatDateTime(std::string_view pattern, TDateTime value);

// The packed date-and-time form of the file system: seconds in 2-second steps, years 1980
// to 2107. Packing truncates odd seconds; a time it cannot hold has no packed form.
std::optional<std::uint32_t> PackDosDateTime(const std::tm& local);

// Raises EConvertError with the date message when the packed value holds no real date or
// time (an all-ones value, for instance, which stands for "no time").
TDateTime FileDateToDateTime(std::uint32_t packed);

}  // namespace hizuke
