// SPDX-License-Identifier: MIT
#include "platform/runtime/DateTime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::CalendarFields;

// Checks the conversions between calendar fields, day numbers held in a double, text and packed
// DOS times. A value counts days from 30 December 1899 and carries the time of day as its
// fraction, so kMs, one part in 86,400,000, is a millisecond. The encoders build the values that
// the decoding and formatting tests take apart again. Packed times go through PackDosDateTime and
// FileDateToDateTime before they are decoded and compared.
constexpr double kMs = 1.0 / 86'400'000;

TEST(DateTimeTest, EncodeDateCountsDaysFromTheEpoch) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1970, 1, 1), UnixDateDelta);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
  // 2000 is a leap year: 36526 for 1 January plus 31 plus 28 gives 36585.
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
}

TEST(DateTimeTest, EncodeRefusesDaysAndTimesThatDoNotExist) {
  // The last two rows fix the range of years at 1 to 9999.
  const int dates[][3] = {{1999, 2, 29}, {2000, 13, 1}, {2000, 0, 1}, {2000, 1, 0},
                          {2000, 4, 31}, {0, 1, 1},     {10000, 1, 1}};
  for (const auto& d : dates) EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
  EXPECT_THAT([&] { EncodeDate(1979, 2, 30); },
              testing::ThrowsMessage<EConvertError>(
                  InPlatformCodePage("日付に変換できない値が渡されました")));
}

// A value 0.4 ms short of 09:05 becomes 09:05:00.000, while 0.6 ms short becomes 09:04:59.999.
// Rounding comes before the split into fields, so 0.7 ms past the last millisecond of 1999 carries
// through to 1 January 2000. For -1.25 the day is -1, 29 December, and the quarter day is 06:00.
TEST(DateTimeTest, DecodeRoundsToTheNearestMillisecondFirst) {
  const double nineOhFive = EncodeDate(1999, 4, 14) + EncodeTime(9, 5, 0, 0);
  const struct {
    double value;
    DateTimeFields fields;
  } cases[] = {
      {nineOhFive, {1999, 4, 14, 9, 5, 0, 0}},
      {nineOhFive - 0.4 * kMs, {1999, 4, 14, 9, 5, 0, 0}},
      {nineOhFive - 0.6 * kMs, {1999, 4, 14, 9, 4, 59, 999}},
      {EncodeDate(1999, 4, 14) + EncodeTime(9, 5, 59, 999), {1999, 4, 14, 9, 5, 59, 999}},
      {EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 999) + 0.7 * kMs,
       {2000, 1, 1, 0, 0, 0, 0}},
      {0, {1899, 12, 30, 0, 0, 0, 0}},
      // Before the epoch the day counts toward zero and the time runs forward.
      {-1.25, {1899, 12, 29, 6, 0, 0, 0}},
      {-0.5, {1899, 12, 30, 12, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeDateTime(c.value), c.fields) << c.value;
}

TEST(DateTimeTest, DecodeRefusesValuesOutsideTheCalendar) {
  EXPECT_THROW(DecodeDateTime(std::numeric_limits<double>::quiet_NaN()), EConvertError);
  EXPECT_THROW(DecodeDateTime(std::numeric_limits<double>::infinity()), EConvertError);
  // The last valid day, 31 December 9999, is 2958465, and the first is -693593, so both numbers
  // lie just outside.
  EXPECT_THROW(DecodeDateTime(3e6), EConvertError);
  EXPECT_THROW(DecodeDateTime(-7e5), EConvertError);
  EXPECT_EQ(DecodeDateTime(EncodeDate(9999, 12, 31)).Year, 9999);
}

TEST(DateTimeTest, FormatPatterns) {
  // Single-digit fields show whether a pattern pads with a zero; minutes are n, because m is the
  // month.
  const double t = EncodeDate(2007, 3, 4) + EncodeTime(5, 6, 7, 0);
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyy", "2007"},
      {"yy", "07"},
      {"mm", "03"},
      {"m", "3"},
      {"dd", "04"},
      {"d", "4"},
      {"hh", "05"},
      {"h", "5"},
      {"nn", "06"},
      {"n", "6"},
      {"ss", "07"},
      {"s", "7"},
      {"yyyy-mm-dd hh;nn", "2007-03-04 05;06"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t), c.text) << c.pattern;
  EXPECT_EQ(FormatDateTime("yyyy", EncodeDate(987, 1, 1)), "0987");
}

TEST(DateTimeTest, PackingTruncatesToTwoSecondsAndKeepsItsYears) {
  // DOS times store seconds halved: 59 is kept as 29 and comes back as 58.
  const std::uint32_t packed = *PackDosDateTime(CalendarFields(2003, 5, 6, 10, 31, 59));
  EXPECT_EQ(DecodeDateTime(FileDateToDateTime(packed)),
            (DateTimeFields{2003, 5, 6, 10, 31, 58, 0}));
  EXPECT_EQ(
      DecodeDateTime(FileDateToDateTime(*PackDosDateTime(CalendarFields(1980, 1, 1, 0, 0, 0)))),
      (DateTimeFields{1980, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(DecodeDateTime(
                FileDateToDateTime(*PackDosDateTime(CalendarFields(2107, 12, 31, 23, 59, 59)))),
            (DateTimeFields{2107, 12, 31, 23, 59, 58, 0}));
  // A leap second must stay within its minute and not carry into the next year.
  EXPECT_EQ(
      DecodeDateTime(FileDateToDateTime(*PackDosDateTime(CalendarFields(2016, 12, 31, 23, 59, 60))))
          .Minute,
      59);
  // The year is stored as seven bits counted from 1980, so 2107 is the last that fits.
  EXPECT_EQ(PackDosDateTime(CalendarFields(1979, 12, 31, 23, 59, 59)), std::nullopt);
  EXPECT_EQ(PackDosDateTime(CalendarFields(2108, 1, 1, 0, 0, 0)), std::nullopt);
}

TEST(DateTimeTest, PackedValuesWithoutARealDateAreTheDateError) {
  // The date is in the upper 16 bits, with the month from bit 5 and the day below it; the hour
  // starts at bit 11 of the lower half. The rows hold month 15, month 0, day 0, month 13 and hour
  // 24.
  const std::uint32_t noDate[] = {0xFFFFFFFFu, 0u, (1u << 5 | 0u) << 16, (13u << 5 | 1u) << 16,
                                  ((1u << 5 | 1u) << 16) | (24u << 11)};
  for (std::uint32_t packed : noDate) {
    EXPECT_THROW(FileDateToDateTime(packed), EConvertError) << std::hex << packed;
  }
}

}  // namespace
}  // namespace hizuke
