// SPDX-License-Identifier: MIT
#include "platform/runtime/DateTime.h"

#include <chrono>
#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kMilliSecondsPerDay = 86'400'000;
// Day 0 is 30 December 1899, so 1 January 1900 is day 2 and earlier dates are negative.
constexpr sys_days kDateEpoch = std::chrono::year{1899} / 12 / 30;
// The first and one past the last day that years 1 to 9999 cover.
constexpr std::int64_t kFirstDay = -693593;
constexpr std::int64_t kEndDay = 2958466;

[[noreturn]] void ThrowDateError() { throw EConvertError(DateEncodeMessage()); }

// `width` is a minimum: a longer number is written in full, never cut.
void AppendPadded(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Length of the run of the same letter at the start of `pattern`, capped at `most`.
std::size_t RunLength(std::string_view pattern, std::size_t most) {
  std::size_t length = 1;
  while (length < most && length < pattern.size() && pattern[length] == pattern[0]) ++length;
  return length;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
    ThrowDateError();
  }
  const year_month_day date{std::chrono::year{year}, std::chrono::month(month),
                            std::chrono::day(day)};
  // The range test above lets 30 February through; the calendar check refuses it. The ranges come
  // first because the chrono types hold a month or day only in a small unsigned value, where a
  // wild number could turn into a valid one.
  if (!date.ok()) ThrowDateError();
  return static_cast<TDateTime>((sys_days{date} - kDateEpoch).count());
}

TDateTime EncodeTime(int hour, int minute, int second, int milliSecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      milliSecond < 0 || milliSecond > 999) {
    ThrowDateError();
  }
  const std::int64_t ms = ((hour * 60 + minute) * 60 + second) * 1000 + milliSecond;
  // At most 86,399,999 / 86,400,000, so a time of day never reaches the next day.
  return static_cast<TDateTime>(ms) / kMilliSecondsPerDay;
}

DateTimeFields DecodeDateTime(TDateTime value) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too, before
  // the conversion to an integer.
  if (!(value >= kFirstDay && value < kEndDay)) ThrowDateError();
  // Extended precision keeps the product exact enough that only real half-milliseconds tie.
  const auto total =
      static_cast<std::int64_t>(std::rint(static_cast<long double>(value) * kMilliSecondsPerDay));
  // Before the epoch the day counts toward zero and the time of day runs forward from
  // midnight, as the platform's date-time has always done.
  const std::int64_t dayNumber = total / kMilliSecondsPerDay;
  // For -1.25 the total is -108,000,000 ms: the division truncates to day -1, and the remainder of
  // the positive total is 21,600,000 ms, giving 29 December 1899, 06:00.
  const std::int64_t msOfDay = (total < 0 ? -total : total) % kMilliSecondsPerDay;
  // Checked again because rounding can carry a value just under the end into day 2958466.
  if (dayNumber < kFirstDay || dayNumber >= kEndDay) ThrowDateError();

  const year_month_day date{kDateEpoch + days{dayNumber}};
  DateTimeFields fields;
  fields.Year = static_cast<int>(date.year());
  fields.Month = static_cast<int>(static_cast<unsigned>(date.month()));
  fields.Day = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.Hour = static_cast<int>(msOfDay / 3'600'000);
  fields.Minute = static_cast<int>(msOfDay / 60'000 % 60);
  fields.Second = static_cast<int>(msOfDay / 1000 % 60);
  fields.MilliSecond = static_cast<int>(msOfDay % 1000);
  return fields;
}

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
  // Decoded before the pattern is looked at, so a value out of range raises even when the pattern
  // is empty.
  const DateTimeFields f = DecodeDateTime(value);
  std::string out;
  while (!pattern.empty()) {
    const char letter = pattern[0];
    std::size_t used = 1;
    switch (letter) {
      case 'y':
        used = RunLength(pattern, 4);
        // For 2005, "yyy" and "yyyy" give "2005", while "y" and "yy" give "05".
        if (used >= 3) {
          AppendPadded(out, f.Year, 4);
        } else {
          AppendPadded(out, f.Year % 100, 2);
        }
        break;
      case 'm':
      case 'd':
      case 'h':
      case 'n':
      case 's': {
        // "m" is always the month; minutes are "n".
        const int field = letter == 'm'   ? f.Month
                          : letter == 'd' ? f.Day
                          : letter == 'h' ? f.Hour
                          : letter == 'n' ? f.Minute
                                          : f.Second;
        used = RunLength(pattern, 2);
        // The run's length is the padding: for nine o'clock "h" gives "9" and "hh" gives "09".
        AppendPadded(out, field, static_cast<int>(used));
        break;
      }
      default:
        out.push_back(letter);
    }
    pattern.remove_prefix(used);
  }
  return out;
}

std::optional<std::uint32_t> PackDosDateTime(const std::tm& local) {
  const int year = local.tm_year + 1900;
  if (year < 1980 || year > 2107) return std::nullopt;
  // A leap second has no packed form; it is still the same minute.
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  // Seven bits of years from 1980, four of month, five of day; `tm_mon` counts from 0. 15 March
  // 2024 packs as 44, 3, 15, which is 0x586F.
  const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                             (static_cast<std::uint32_t>(local.tm_mon + 1) << 5) |
                             static_cast<std::uint32_t>(local.tm_mday);
  // Five bits cannot hold 59, so seconds are stored halved and an odd one is lost: 31 comes back
  // as 30.
  const std::uint32_t time = (static_cast<std::uint32_t>(local.tm_hour) << 11) |
                             (static_cast<std::uint32_t>(local.tm_min) << 5) |
                             static_cast<std::uint32_t>(second / 2);
  return (date << 16) | time;
}

TDateTime FileDateToDateTime(std::uint32_t packed) {
  const std::uint32_t date = packed >> 16;
  const std::uint32_t time = packed & 0xFFFF;
  // Fields that name no real date or time raise in the encoders: a packed 0 has month 0, and a
  // seconds field of 30 or 31 means 60 or 62.
  const TDateTime day =
      EncodeDate(static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 0x0F),
                 static_cast<int>(date & 0x1F));
  // Adding the time is right only because days from 1980 on are positive; before the epoch it
  // would have to be subtracted.
  return day + EncodeTime(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 0x3F),
                          static_cast<int>((time & 0x1F) * 2), 0);
}

}  // namespace hizuke
