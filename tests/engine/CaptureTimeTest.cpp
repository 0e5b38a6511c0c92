// SPDX-License-Identifier: MIT
#include "engine/CaptureTime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "engine/TimeTag.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StrToInt.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/Opened.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using namespace std::string_literals;
using test::LocalTime;
using test::ScopedTimeZone;
using test::TempFolder;

// Runs ReadCaptureTime on small files in a temporary folder and checks both the time and the
// source it reports. A tag in the bytes comes first, then the EXIF time if the caller asks for it,
// then the file's last write; a malformed tag is an error, not a reason to try the next source.
// Cases share one folder and rewrite the same file, so each must write its bytes before it reads.
// The remaining tests check the seconds-to-date conversion and the quoting of bad tag values in
// error messages.
std::string Minute(const CaptureTime& capture) {
  return FormatDateTime("yyyy-mm-dd hh;nn:ss", capture.Time);
}

TEST(CaptureTimeTest, TimeFromTheTag) {
  const ScopedTimeZone tokyo("JST-9");  // must not matter for tag times
  // Hex values are read as signed 32-bit numbers: $FFFFFFFF is -1, one second before 1970, and
  // $80000000 is -2147483648. A value ends at CR, at NUL or with the file, and leading spaces are
  // allowed. The first of two tags wins: 100 seconds give 00;01:40.
  const struct {
    std::string bytes;
    std::string minute;
  } cases[] = {
      {"\xFF\xD8\xFF\xE1TimeDate:0\r", "1970-01-01 00;00:00"},
      {"TimeDate:-86400\r", "1969-12-31 00;00:00"},
      {"TimeDate:   946720800\r", "2000-01-01 10;00:00"},
      {"TimeDate:$FFFFFFFF\0"s, "1969-12-31 23;59:59"},
      {"TimeDate:2147483647\r", "2038-01-19 03;14:07"},
      {"TimeDate:$80000000\r", "1901-12-13 20;45:52"},
      {"TimeDate:-2147483647\r", "1901-12-13 20;45:53"},
      {"TimeDate:100\rTimeDate:200000\r", "1970-01-01 00;01:40"},
      {"TimeDate:924080700", "1999-04-14 09;05:00"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    folder.WriteFile("a.jpg", c.bytes);
    const CaptureTime capture = ReadCaptureTime(*test::Opened(folder.Path()), "a.jpg");
    EXPECT_EQ(capture.Source, TimeSource::FromTag);
    EXPECT_EQ(Minute(capture), c.minute) << testing::PrintToString(c.bytes);
  }
}

// A reader may show the bytes in pieces of any size from 64 KiB to 1 MiB: tags whose letters
// or value straddle such a boundary, or whose value runs on to the end of the file there,
// read as in one piece.
TEST(CaptureTimeTest, TagAcrossAPieceBoundary) {
  const std::string tag = "TimeDate:123456789\r";
  TempFolder folder;
  for (const std::size_t boundary : {64u << 10, 256u << 10, 1u << 20}) {
    // `before` is how many of the tag's 19 bytes lie ahead of the boundary: at 1 just the T, at 19
    // the whole tag with its CR. Each split in between is tried as well.
    for (std::size_t before = 1; before <= tag.size(); ++before) {
      // The filler is the tag's own first letter, so a search that gives up a partial match
      // without trying again from the current T would miss the real tag.
      std::string bytes(boundary - before, 'T');
      bytes += tag;
      bytes += std::string(100, 'e');
      // The file ends three digits into the value: the value runs to the end.
      const std::string cutShort = bytes.substr(0, boundary - before + 12);
      // With `before` at 12 the shortened file ends exactly on the boundary, after the nine bytes
      // of TimeDate: and the digits 123, so the reader must accept the end of the file as the end
      // of the value.
      for (const std::string& content : {bytes, cutShort}) {
        folder.WriteFile("a.jpg", content);
        // The same bytes searched in one piece in memory give the reference value, 123456789 or
        // 123.
        const auto value = TimeTagValue(content);
        // Must be an ASSERT: the value is dereferenced below.
        ASSERT_TRUE(value.has_value());
        const CaptureTime capture = ReadCaptureTime(*test::Opened(folder.Path()), "a.jpg");
        EXPECT_EQ(capture.Source, TimeSource::FromTag) << boundary << " " << before;
        EXPECT_EQ(capture.Time, TagSecondsToDateTime(StrToInt(*value)))
            << boundary << " " << before << " " << content.size();
      }
    }
  }
}

TEST(CaptureTimeTest, TagValueThatIsNoWholeNumber) {
  // A space after the digits is refused although spaces before them are not, and LF does not end a
  // value as CR does. Control characters and bytes that are not valid UTF-8 appear in the message
  // as \xNN, so a terminal escape sequence is printed as plain text; full-width digits are valid
  // text and stay readable, but do not count as digits. The bare letters TimeDate at the end of a
  // file already make a tag, with an empty value.
  const struct {
    std::string bytes;
    std::string message;
  } cases[] = {
      {"TimeDate:946720800 \r", "'946720800 ' は整数ではありません"},
      {"TimeDate:\r", "'' は整数ではありません"},
      {"TimeDate:-$1\r", "'-$1' は整数ではありません"},
      {"TimeDate:1\nnext line\r", "'1\\x0Anext line' は整数ではありません"},
      {"TimeDate:9240\xFF\xFE"
       "07\r",
       "'9240\\xFF\\xFE07' は整数ではありません"},
      {"TimeDate:\x1B[2J\x1B]0;owned\a\r", "'\\x1B[2J\\x1B]0;owned\\x07' は整数ではありません"},
      {"TimeDate:１２\r", "'１２' は整数ではありません"},
      {"xxTimeDate", "'' は整数ではありません"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    folder.WriteFile("a.jpg", c.bytes);
    // The matcher calls the lambda itself and compares both the exception type and the whole
    // message.
    EXPECT_THAT([&] { ReadCaptureTime(*test::Opened(folder.Path()), "a.jpg"); },
                testing::ThrowsMessage<EConvertError>(c.message))
        << testing::PrintToString(c.bytes);
  }
}

TEST(CaptureTimeTest, WithoutATagTheLastWriteTimeInLocalTime) {
  const ScopedTimeZone tokyo("JST-9");
  TempFolder folder;
  // Lower-case letters do not make a tag, so this file falls back to its last write just as the
  // empty one does.
  folder.WriteFile("lower.jpg", "timedate:946720800\r");
  folder.WriteFile("empty.jpg", "");
  // Set after the file is written, because writing would move the last-write time to now. The odd
  // second 59 is expected back as 58.
  folder.SetLastWrite("lower.jpg", LocalTime(2003, 5, 6, 10, 31, 59));
  folder.SetLastWrite("empty.jpg", LocalTime(1980, 1, 1, 0, 0, 0));
  for (const auto& [name, minute] : {std::pair{"lower.jpg", "2003-05-06 10;31:58"},
                                     std::pair{"empty.jpg", "1980-01-01 00;00:00"}}) {
    const CaptureTime capture = ReadCaptureTime(*test::Opened(folder.Path()), name);
    EXPECT_EQ(capture.Source, TimeSource::FromLastWrite) << name;
    EXPECT_EQ(Minute(capture), minute) << name;
  }
}

TEST(CaptureTimeTest, LastWriteBefore1980IsTheDateError) {
  const ScopedTimeZone tokyo("JST-9");
  TempFolder folder;
  folder.WriteFile("old.jpg", "no tag");
  // One minute before the earliest accepted time, 1980-01-01 00;00:00 local; the result is an
  // error, not a time moved up to the limit.
  folder.SetLastWrite("old.jpg", LocalTime(1979, 12, 31, 23, 59, 0));
  EXPECT_THAT([&] { ReadCaptureTime(*test::Opened(folder.Path()), "old.jpg"); },
              testing::ThrowsMessage<EConvertError>("日付に変換できない値が渡されました"));
}

TEST(CaptureTimeTest, TagSecondsGiveTheExactCivilTime) {
  using namespace std::chrono;
  // Every 9973rd second over the whole range: any off-by-one-ulp conversion would show as a
  // second (and so at times a minute) off.
  for (std::int64_t s = -2147483647; s <= 2147483647; s += 9973) {
    // The step 9973 is prime and shares no factor with 86400, so the loop runs through different
    // times of day instead of repeating a few. The counter is 64-bit because its last step goes
    // past the 32-bit maximum.
    const sys_seconds instant{seconds{s}};
    // floor rounds down before 1970 too: second -1 falls on 1969-12-31 with 23:59:59 left over.
    // Rounding toward zero would give 1970-01-01 and a negative time of day.
    const auto day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss time{instant - day};
    const DateTimeFields expected{static_cast<int>(date.year()),
                                  static_cast<int>(static_cast<unsigned>(date.month())),
                                  static_cast<int>(static_cast<unsigned>(date.day())),
                                  static_cast<int>(time.hours().count()),
                                  static_cast<int>(time.minutes().count()),
                                  static_cast<int>(time.seconds().count()),
                                  0};
    // ASSERT stops at the first mismatch; a systematic error would otherwise print hundreds of
    // thousands of failures.
    ASSERT_EQ(DecodeDateTime(TagSecondsToDateTime(static_cast<std::int32_t>(s))), expected) << s;
  }
}

TEST(CaptureTimeTest, ExifTimeOnlyWhenAskedAndOnlyWithoutATag) {
  const ScopedTimeZone tokyo("JST-9");  // a camera's wall-clock time is taken as it stands
  const std::string exif = test::ExifSegment(
      test::TiffBlock(false, {}, {test::DateTimeOriginal("2024:06:15 14:32:10")}));
  // Well-formed EXIF without any time entry: even when EXIF is asked for, the last write must be
  // used.
  const std::string broken = test::ExifSegment(test::TiffBlock(false, {}, {}));
  const struct {
    std::string bytes;
    ExifUse use;
    TimeSource source;
    std::string minute;
  } cases[] = {
      {test::JpegWith({exif}), ExifUse::Read, TimeSource::FromExif, "2024-06-15 14;32:10"},
      {test::JpegWith({exif}), ExifUse::Ignore, TimeSource::FromLastWrite, "2003-05-06 10;30:00"},
      {test::JpegWith({exif}) + "TimeDate:0\r", ExifUse::Read, TimeSource::FromTag,
       "1970-01-01 00;00:00"},
      {test::JpegWith({broken}), ExifUse::Read, TimeSource::FromLastWrite, "2003-05-06 10;30:00"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    folder.WriteFile("a.jpg", c.bytes);
    folder.SetLastWrite("a.jpg", LocalTime(2003, 5, 6, 10, 30, 0));
    const CaptureTime capture = ReadCaptureTime(*test::Opened(folder.Path()), "a.jpg", c.use);
    EXPECT_EQ(capture.Source, c.source) << c.minute;
    EXPECT_EQ(Minute(capture), c.minute);
  }
}

// The EXIF time here is good and asked for, yet the malformed tag must still raise its error
// instead of being passed over.
TEST(CaptureTimeTest, ATagErrorStillStopsWithExif) {
  TempFolder folder;
  folder.WriteFile("a.jpg", test::JpegWith({test::ExifSegment(test::TiffBlock(
                                false, {}, {test::DateTimeOriginal("2024:06:15 14:32:10")}))}) +
                                "TimeDate:12x4\r");
  EXPECT_THROW(ReadCaptureTime(*test::Opened(folder.Path()), "a.jpg", ExifUse::Read),
               EConvertError);
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(CaptureTimeTest, ALongTagValueIsQuotedByItsStart) {
  const std::string a64(64, 'a');
  const std::string kana = "\xE3\x81\x82";  // three bytes in UTF-8
  // The quote is capped at 64 bytes of the value and never splits a character. After 62 letters a
  // three-byte kana would reach 65, so it is dropped and the dots follow; after 61 it ends exactly
  // at 64 and stays. `width` decides how many bytes form one character, which is why the two-byte
  // Shift-JIS character after 63 letters is dropped whole.
  const struct {
    std::string value;
    CharWidthRule width;
    std::string quoted;
  } cases[] = {
      {"12x4", Utf8CharWidth, "12x4"},
      {a64, Utf8CharWidth, a64},
      {a64 + "b", Utf8CharWidth, a64 + "..."},
      {std::string(62, 'a') + kana + "b", Utf8CharWidth, std::string(62, 'a') + "..."},
      {std::string(61, 'a') + kana + "b", Utf8CharWidth, std::string(61, 'a') + kana + "..."},
      {std::string(63, 'a') + "\x82\xA0" + "b", ShiftJisCharWidth, std::string(63, 'a') + "..."},
      // Whole characters are taken by the code page's rule; what is shown is escaped by the
      // platform's (UTF-8 here, where these bytes are no text).
      {std::string(62, 'a') + "\x82\xA0", ShiftJisCharWidth, std::string(62, 'a') + "\\x82\\xA0"},
      // The cap counts the value's own bytes, before they are escaped.
      {std::string(64, '\xFF'), Utf8CharWidth, Repeated("\\xFF", 64)},
      {std::string(65, '\x1B'), Utf8CharWidth, Repeated("\\x1B", 64) + "..."},
      {std::string(60, 'a') + kana + "\x9B", Utf8CharWidth, std::string(60, 'a') + kana + "\\x9B"},
      {"\xC0\xAF\xED\xA0\x80\xC2\x85\x7F\tok", Utf8CharWidth,
       "\\xC0\\xAF\\xED\\xA0\\x80\\xC2\\x85\\x7F\\x09ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedTagValue(c.value, c.width), c.quoted) << c.value;

  TempFolder folder;
  // Three million digits are longer than the largest 1 MiB piece, so the value spans several
  // pieces while the message still quotes just its first 64 bytes.
  folder.WriteFile("a.jpg", "TimeDate:" + std::string(3'000'000, '7') + "x");
  try {
    ReadCaptureTime(*test::Opened(folder.Path()), "a.jpg");
    // Reached if nothing was thrown; without it a missing error would pass unnoticed.
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'" + std::string(64, '7') + "...' は整数ではありません");
  }
}

}  // namespace
}  // namespace hizuke
