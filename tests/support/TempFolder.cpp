// SPDX-License-Identifier: MIT
// What the temporary folder's helpers share on every OS.
#include "tests/support/TempFolder.h"

namespace hizuke::test {

std::string NumberedName(const std::string& stem, int number, const std::string& extension) {
  std::string name = stem;
  name.append(std::to_string(number)).append(extension);
  return name;
}

std::tm CalendarFields(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  return fields;
}

// Days from 1970-01-01 by the proleptic Gregorian calendar (H. Hinnant's days_from_civil),
// so that no time zone of the C library takes part.
std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second) {
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const long long days = era * 146097LL + dayOfEra - 719468;
  return static_cast<std::time_t>(days * 86400 + hour * 3600 + minute * 60 + second);
}

}  // namespace hizuke::test
