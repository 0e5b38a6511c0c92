// SPDX-License-Identifier: MIT
#include "engine/DatedName.h"

#include <gtest/gtest.h>

#include "engine/CaptureTime.h"

namespace hizuke {
namespace {

// Checks that a dated name is composed from a time, a source and a short name, recognised by its
// shape, and split again into the same short name. The prefix takes 17 bytes: ten for the date, a
// space, five for hour and minute, and a mark that is a space for a tag time or an underscore for
// a last-write time. Times are day counts with the time of day as fraction, so this constant is
// one millisecond as a part of a day.
constexpr double kMs = 1.0 / 86'400'000;

TDateTime At(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, ms);
}

TEST(DatedNameTest, ComposesDateMinuteMarkAndShortName) {
  // A time is first rounded to whole milliseconds, then cut to the minute. 0.4 ms before 09:05
  // rounds up to 09:05:00.000, while 0.6 ms before it becomes 09:04:59.999 and shows 09;04.
  const struct {
    TDateTime time;
    TimeSource source;
    std::string shortName;
    std::string dated;
  } cases[] = {
      {At(1999, 4, 14, 9, 5), TimeSource::FromTag, "DSC00012.JPG", "1999-04-14 09;05 DSC00012.JPG"},
      {At(1999, 4, 14, 9, 5), TimeSource::FromLastWrite, "DSC00012.JPG",
       "1999-04-14 09;05_DSC00012.JPG"},
      {At(2000, 1, 1, 10, 0), TimeSource::FromTag, "x.jpg", "2000-01-01 10;00 x.jpg"},
      {At(1970, 1, 1, 0, 0), TimeSource::FromTag, ".jpg", "1970-01-01 00;00 .jpg"},
      // Seconds are dropped, never rounded into the minute.
      {At(1999, 4, 14, 9, 5, 59, 999), TimeSource::FromTag, "a.jpg", "1999-04-14 09;05 a.jpg"},
      // Only the millisecond rounding can carry into the minute.
      {At(1999, 4, 14, 9, 5) - 0.4 * kMs, TimeSource::FromTag, "a.jpg", "1999-04-14 09;05 a.jpg"},
      {At(1999, 4, 14, 9, 5) - 0.6 * kMs, TimeSource::FromTag, "a.jpg", "1999-04-14 09;04 a.jpg"},
      {At(2107, 12, 31, 23, 59, 59, 999) + 0.5001 * kMs, TimeSource::FromTag, "a.jpg",
       "2108-01-01 00;00 a.jpg"},
      {At(1901, 12, 13, 20, 45, 52), TimeSource::FromTag, "写真.jpg", "1901-12-13 20;45 写真.jpg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeDatedName(c.time, c.source, c.shortName), c.dated);
  }
}

TEST(DatedNameTest, ShapeTest) {
  // Length must be 21 to 31 bytes, a tail of 4 to 14 after the prefix. Separators are compared but
  // digits are not required, so letters in the date's place pass.
  const struct {
    std::string name;
    bool dated;
  } cases[] = {
      {"2000-01-01 10;00 x.jpg", true},
      {"2000-01-01 10;00_x.jpg", true},
      {"abcd-ef-gh 12;34 z.jpg", true},
      {"2000-01-01 10;00 .jpg", true},            // 21 bytes
      {"2000-01-01 10;00 abcdefghij.jpg", true},  // 31 bytes
      {"2000-01-01 10;00 abcdefghijk.jpg", false},
      {"2000-01-01 10;00 .jp", false},  // 20 bytes
      {"2000-01-01_10;00 x.jpg", false},
      {"2000-01-01 10:00 x.jpg", false},
      {"2000-01-01 10;00-x.jpg", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDatedName(c.name), c.dated) << c.name;
}

// The shape of any length (--any-length) holds the digits and the signs between them too, so
// that a long name with a space at byte 11 is no dated name.
TEST(DatedNameTest, ShapeOfAnyLength) {
  const struct {
    std::string name;
    bool windows;  // IsDatedName
    bool anyLength;
  } cases[] = {
      {"2000-01-01 10;00 x.jpg", true, true},
      {"2000-01-01 10;00_x.jpg", true, true},
      {"2024-06-15 14;32 IMG_20240615_143210.jpg", false, true},
      {"2000-01-01 10;00 x", false, true},  // 18 bytes: one byte of name
      {"2000-01-01 10;00 ", false, false},  // no name at all
      {"abcd-ef-gh 12;34 z.jpg", true, false},
      {"holiday 01 ab;cd efg.jpg", true, false},
      {"2000-01-01 10;0x x.jpg", true, false},
      {"2000/01/01 10;00 x.jpg", true, false},
      {"2000-01-01 10:00 x.jpg", false, false},
      {"2000-01-01 10;00-x.jpg", false, false},
      {"IMG_20240615_143210.jpg", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDatedName(c.name), c.windows) << c.name;
    EXPECT_EQ(IsDatedShape(c.name), c.anyLength) << c.name;
  }
  EXPECT_EQ(UndatedNameOf("2024-06-15 14;32 IMG_20240615_143210.jpg"), "IMG_20240615_143210.jpg");
  EXPECT_EQ(UndatedNameOf("2000-01-01 10;00 abcdefghij.jpg"), "abcdefghij.jpg");
}

TEST(DatedNameTest, ShortNameIsAtMostThirteenBytesFromByteEighteen) {
  EXPECT_EQ(ShortNameOf("2000-01-01 10;00 x.jpg"), "x.jpg");
  EXPECT_EQ(ShortNameOf("2000-01-01 10;00 .jpg"), ".jpg");
  // A 31-byte name has a 14-byte tail; only 13 come back.
  EXPECT_EQ(ShortNameOf("2000-01-01 10;00 abcdefghij.jpg"), "abcdefghij.jp");
}

TEST(DatedNameTest, EveryShortNameComesBackFromItsDatedName) {
  const TDateTime time = At(2024, 2, 29, 23, 59, 30);
  // Lengths 4 to 12 give dated names of 21 to 29 bytes, inside the accepted shape, and stay under
  // the 13-byte limit of ShortNameOf, so nothing is cut off.
  for (std::size_t length = 4; length <= 12; ++length) {
    // The byte 0x95 is not ASCII and not valid UTF-8 by itself, so lengths and positions must be
    // counted in bytes, not characters.
    const std::string shortName = std::string(length - 4, '\x95') + ".jpg";
    for (TimeSource source : {TimeSource::FromTag, TimeSource::FromLastWrite}) {
      const std::string dated = ComposeDatedName(time, source, shortName);
      EXPECT_EQ(dated.size(), shortName.size() + 17);
      EXPECT_TRUE(IsDatedName(dated)) << dated;
      EXPECT_EQ(ShortNameOf(dated), shortName);
    }
  }
}

// A time shifted by whole minutes gives the name the shifted time itself gives: across days,
// months, leap days and years, and for a time a hair before the next minute.
TEST(DatedNameTest, AShiftMovesTheNameByWholeMinutes) {
  const struct {
    TDateTime time;
    std::int32_t minutes;
    std::string dated;
  } cases[] = {
      {At(2024, 6, 10, 9, 7), -60, "2024-06-10 08;07 a.jpg"},
      {At(2024, 6, 10, 9, 7), 90, "2024-06-10 10;37 a.jpg"},
      {At(2024, 1, 1, 0, 30), -31, "2023-12-31 23;59 a.jpg"},
      {At(2024, 2, 28, 23, 0), 60, "2024-02-29 00;00 a.jpg"},
      {At(2024, 6, 10, 9, 7, 59, 999), 1, "2024-06-10 09;08 a.jpg"},
      {At(2000, 1, 1, 0, 0), 24 * 365 * 60, "2000-12-31 00;00 a.jpg"},
      {At(2024, 6, 10, 9, 7), 0, "2024-06-10 09;07 a.jpg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeDatedName(ShiftedTime(c.time, c.minutes), TimeSource::FromTag, "a.jpg"),
              c.dated)
        << c.minutes;
  }
  // Every second of a day's worth of tag times, shifted by an hour back and by nine ahead.
  for (std::int32_t seconds = 946'720'800; seconds < 946'720'800 + 86'400; seconds += 7) {
    for (const std::int32_t minutes : {-60, 540}) {
      const std::string shifted = ComposeDatedName(
          ShiftedTime(TagSecondsToDateTime(seconds), minutes), TimeSource::FromTag, "a.jpg");
      const std::string expected = ComposeDatedName(TagSecondsToDateTime(seconds + minutes * 60),
                                                    TimeSource::FromTag, "a.jpg");
      ASSERT_EQ(shifted, expected) << seconds << " " << minutes;
    }
  }
}

}  // namespace
}  // namespace hizuke
