// SPDX-License-Identifier: MIT
#include "engine/ExifTime.h"

#include <gtest/gtest.h>

#include "tests/support/ExifJpeg.h"

namespace hizuke {
namespace {

using namespace std::string_literals;
using test::DateTimeDigitized;
using test::DateTimeOriginal;
using test::ExifSegment;
using test::Ifd0DateTime;
using test::IfdEntry;
using test::JpegWith;
using test::Segment;
using test::TiffBlock;

// Checks that a capture time is found in a JPEG or a bare TIFF block, and that unusable data gives
// none. The inputs are built in memory: a TIFF block with an IFD0 and an Exif IFD, wrapped in a
// segment, then in a JPEG. Two tables, one of files with a time and one of files without, send
// each file through ExifCaptureTime and again in pieces through ExifStream, and the two must
// agree. Results are compared as text, with "none" for an empty optional, so a failure prints
// readable times. The last tests read a block without its JPEG and cut a good file at each length.
std::string Shown(const std::optional<TDateTime>& time) {
  return time ? FormatDateTime("yyyy-mm-dd hh:nn:ss", *time) : "none";
}

// Puts the Exif segment first in the JPEG. `big` sets the byte order inside the TIFF block only;
// JPEG segment lengths are big-endian either way.
std::string ExifJpeg(bool big, const std::vector<IfdEntry>& ifd0,
                     const std::vector<IfdEntry>& exif) {
  return JpegWith({ExifSegment(TiffBlock(big, ifd0, exif))});
}

// The s suffix keeps the NUL inside the literal; as a plain C string it would end there and lose
// the text behind it. XMP shares marker 0xE1 with Exif, so only the identifier at the start of the
// segment tells them apart.
const std::string kXmp = Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>"s);

// The walk fed the file's bytes in pieces, as a read brings them, finds what it finds in the
// whole.
void ExpectTheSameInPieces(const std::string& bytes, const std::string& title) {
  // Pieces of one byte split each marker, length and value between calls, so the stream has to
  // carry its state over every possible border.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    ExifStream stream;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      // substr shortens the last piece to what is left. For an empty file the loop makes no call,
      // and a stream that was never fed must still answer with no time.
      stream.Feed(std::string_view(bytes).substr(at, piece));
    }
    // The reference is the whole-file reader, not the table's time, so a failure here means that
    // the two readers disagree.
    EXPECT_EQ(Shown(stream.CaptureTime()), Shown(ExifCaptureTime(bytes))) << title << " " << piece;
  }
}

// The rows pin down the order of choice: a usable DateTimeOriginal, else a usable
// DateTimeDigitized. A zero original does not block the digitized time, and IFD0's own time does
// not displace the original.
TEST(ExifTimeTest, TimesTheCameraRecorded) {
  // The expected text has dashes in the date because Shown formats the parsed time; the EXIF value
  // itself is written with colons.
  const std::string dto = "2024-06-15 14:32:10";
  const std::string dtd = "2023-01-02 03:04:05";
  const struct {
    const char* title;
    std::string bytes;
    std::string time;
  } cases[] = {
      {"little-endian", ExifJpeg(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")}), dto},
      {"big-endian", ExifJpeg(true, {}, {DateTimeOriginal("2024:06:15 14:32:10")}), dto},
      {"digitized only", ExifJpeg(true, {}, {DateTimeDigitized("2023:01:02 03:04:05")}), dtd},
      {"original wins",
       ExifJpeg(
           false, {},
           {DateTimeOriginal("2024:06:15 14:32:10"), DateTimeDigitized("2023:01:02 03:04:05")}),
       dto},
      {"zero original, digitized",
       ExifJpeg(
           false, {},
           {DateTimeOriginal("0000:00:00 00:00:00"), DateTimeDigitized("2023:01:02 03:04:05")}),
       dtd},
      {"IFD0 time beside",
       ExifJpeg(false, {Ifd0DateTime("2001:01:01 01:01:01")},
                {DateTimeOriginal("2024:06:15 14:32:10")}),
       dto},
      {"XMP segment first",
       JpegWith(
           {kXmp, ExifSegment(TiffBlock(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")}))}),
       dto},
      {"after other segments and fill bytes",
       JpegWith({Segment(0xE0, "JFIF\0\1\1"s), "\xFF"s,
                 ExifSegment(TiffBlock(true, {}, {DateTimeOriginal("2024:06:15 14:32:10")}))}),
       dto},
      // Far past any prefix of the file: only the segment itself is held.
      {"after 300 KB of colour profile",
       JpegWith({Segment(0xE2, std::string(60000, 'c')), Segment(0xE2, std::string(60000, 'c')),
                 Segment(0xE2, std::string(60000, 'c')), Segment(0xE2, std::string(60000, 'c')),
                 Segment(0xE2, std::string(60000, 'c')),
                 ExifSegment(TiffBlock(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")}))}),
       dto},
      {"first and last years", ExifJpeg(false, {}, {DateTimeOriginal("1980:01:01 00:00:00")}),
       "1980-01-01 00:00:00"},
      {"last second", ExifJpeg(false, {}, {DateTimeOriginal("2107:12:31 23:59:59")}),
       "2107-12-31 23:59:59"},
      {"leap day", ExifJpeg(false, {}, {DateTimeOriginal("2024:02:29 12:00:00")}),
       "2024-02-29 12:00:00"},
      // 2000 is a leap year though it is a century: it is divisible by 400.
      {"leap day of 2000", ExifJpeg(true, {}, {DateTimeOriginal("2000:02:29 23:59:59")}),
       "2000-02-29 23:59:59"},
      {"Exif pointer of type IFD (13)",
       JpegWith({ExifSegment(TiffBlock(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")}, 13))}),
       dto},
      {"Exif pointer of type IFD (13), big-endian",
       JpegWith({ExifSegment(TiffBlock(true, {}, {DateTimeOriginal("2024:06:15 14:32:10")}, 13))}),
       dto},
      {"no NUL at the end", ExifJpeg(false, {}, {{0x9003, 2, "2024:06:15 14:32:10", 0}}), dto},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(ExifCaptureTime(c.bytes)), c.time) << c.title;
    ExpectTheSameInPieces(c.bytes, c.title);
  }
}

// Takes the bytes by value, so the caller's file stays whole and calls can be nested to change two
// bytes.
std::string WithByte(std::string bytes, std::size_t at, char value) {
  bytes.replace(at, 1, 1, value);
  return bytes;
}

TEST(ExifTimeTest, AnythingUnusableCountsAsNoTime) {
  // Little-endian, which the patched offsets below rely on: the highest byte of a 4-byte offset
  // comes last.
  const std::string good = ExifJpeg(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")});
  const std::string tiff = TiffBlock(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")});
  // Comes to 12. The IFD0 offset fills bytes 4 to 7 of the block, so 0x40 at 12 + 7 = 19 makes it
  // larger than a billion. IFD0 starts at 8 with a 2-byte count, and its first entry holds the
  // Exif pointer 8 bytes in, so 12 + 8 + 2 + 8 + 3 = 33 is that pointer's highest byte. The
  // segment length lies at 4 and 5, highest byte first: 0 and 1 there give a length of 1, less
  // than the two bytes the length field itself takes.
  const std::size_t tiffAt = 2 + 4 + 6;  // SOI, segment head, "Exif\0\0"
  const struct {
    const char* title;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a JPEG", tiff},
      {"no EXIF", JpegWith({Segment(0xE0, "JFIF\0\1\1"s)})},
      {"IFD0 time only", ExifJpeg(false, {Ifd0DateTime("2024:06:15 14:32:10")}, {})},
      {"zero", ExifJpeg(false, {}, {DateTimeOriginal("0000:00:00 00:00:00")})},
      {"blank", ExifJpeg(false, {}, {DateTimeOriginal("    :  :     :  :  ")})},
      {"all spaces", ExifJpeg(false, {}, {DateTimeOriginal(std::string(19, ' '))})},
      {"1979", ExifJpeg(false, {}, {DateTimeOriginal("1979:12:31 23:59:59")})},
      {"2108", ExifJpeg(false, {}, {DateTimeOriginal("2108:01:01 00:00:00")})},
      {"February 30", ExifJpeg(false, {}, {DateTimeOriginal("2023:02:29 10:00:00")})},
      // 2100 is divisible by 4 and by 100, not by 400: no leap year.
      {"February 29 of 2100", ExifJpeg(false, {}, {DateTimeOriginal("2100:02:29 10:00:00")})},
      {"Exif pointer of type SHORT (3)",
       JpegWith({ExifSegment(TiffBlock(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")}, 3))})},
      {"hour 24", ExifJpeg(false, {}, {DateTimeOriginal("2023:02:01 24:00:00")})},
      {"dashes", ExifJpeg(false, {}, {DateTimeOriginal("2024-06-15 14:32:10")})},
      {"short", ExifJpeg(false, {}, {DateTimeOriginal("2024:06:15 14:32")})},
      {"not ASCII type", ExifJpeg(false, {}, {{0x9003, 7, "2024:06:15 14:32:10", 0}})},
      {"count past the end", ExifJpeg(false, {}, {{0x9003, 2, "2024:06:15 14:32:10", 4000}})},
      {"cut short", good.substr(0, good.size() / 2)},
      {"segment longer than the file", WithByte(good, 4, '\x7F')},
      {"segment length under 2", WithByte(WithByte(good, 4, 0), 5, 1)},
      {"bad byte order", WithByte(good, tiffAt, 'X')},
      {"IFD0 past the end", WithByte(good, tiffAt + 7, '\x40')},
      {"Exif IFD past the end", WithByte(good, tiffAt + 8 + 2 + 8 + 3, '\x7F')},
      {"huge entry count", WithByte(WithByte(good, tiffAt + 8, '\xFF'), tiffAt + 9, '\xFF')},
      {"EXIF after the scan",
       "\xFF\xD8"s + Segment(0xDA, "\1"s) +
           ExifSegment(TiffBlock(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")}))},
      {"only the first EXIF segment counts",
       JpegWith({ExifSegment(TiffBlock(false, {}, {DateTimeOriginal("0000:00:00 00:00:00")})),
                 ExifSegment(TiffBlock(false, {}, {DateTimeOriginal("2024:06:15 14:32:10")}))})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(ExifCaptureTime(c.bytes)), "none") << c.title;
    // Broken files go through the stream too: it learns that a segment is longer than the file
    // only when no more bytes come.
    ExpectTheSameInPieces(c.bytes, c.title);
  }
}

// The TIFF block on its own, as a HEIF file's Exif item holds it: offsets count from its
// header, and a block behind a JPEG segment's head is no block.
TEST(ExifTimeTest, ATiffBlockOnItsOwn) {
  const std::string tiff = TiffBlock(true, {}, {DateTimeDigitized("2023:01:02 03:04:05")});
  EXPECT_EQ(Shown(TiffCaptureTime(tiff)), "2023-01-02 03:04:05");
  // A block has to begin with its byte order mark, and this one begins with "Ex".
  EXPECT_EQ(Shown(TiffCaptureTime("Exif\0\0"s + tiff)), "none");
  // One byte missing at the end is enough to give no time; a shortened value is not completed.
  EXPECT_EQ(Shown(TiffCaptureTime(tiff.substr(0, tiff.size() - 1))), "none");
}

TEST(ExifTimeTest, EveryCutOfAGoodFileIsSafe) {
  const std::string good =
      ExifJpeg(true, {Ifd0DateTime("2001:01:01 01:01:01")},
               {DateTimeOriginal("2024:06:15 14:32:10"), DateTimeDigitized("2023:01:02 03:04:05")});
  for (std::size_t size = 0; size < good.size(); ++size) {
    const std::string cut = good.substr(0, size);  // its own allocation, so ASan sees overreads
    const auto time = ExifCaptureTime(cut);
    // A cut may give no time, but not a wrong one. The 2023 or 2001 time would mean that the
    // reader fell back on another tag because the original was cut off.
    if (time) {
      EXPECT_EQ(Shown(time), "2024-06-15 14:32:10") << size;
    }
  }
}

}  // namespace
}  // namespace hizuke
