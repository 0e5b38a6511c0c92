// SPDX-License-Identifier: MIT
// hizuke-cli's EXIF times (by default, or --exif) on a folder of pictures as cameras and
// phones write them; --no-exif gives the window's sources.
#include <gtest/gtest.h>

#include "tests/support/ExifJpeg.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using namespace std::string_literals;
using test::TempFolder;
using Names = std::vector<std::string>;

// Runs the program with `words` passed on unchanged, so each caller adds the folder itself. The
// zone is set for the child process alone, and the fixed English environment lets messages be
// compared as text.
test::ProgramResult Cli(const Names& words, const std::string& zone) {
  Names argv = {HIZUKE_CLI_PATH};
  argv.insert(argv.end(), words.begin(), words.end());
  return test::RunProgram(argv, "/", {60, 0, {"TZ=" + zone, test::EnglishEnvironment}});
}

// `big` picks the byte order of the TIFF block. The time goes in as DateTimeOriginal, with nothing
// in the first directory, so a name made from it can come from no other EXIF field.
std::string Camera(bool big, const std::string& original) {
  return test::JpegWith(
      {test::ExifSegment(test::TiffBlock(big, {}, {test::DateTimeOriginal(original)}))});
}

// Names here have at most 12 bytes, as short-to-long leaves longer ones alone without
// --any-length.
struct Picture {
  std::string name;
  std::string bytes;
  std::string dated;  // empty: the last-write time, with "_"
};

// The rows pin down which time wins: a tag beats EXIF, DateTimeDigitized stands in for a missing
// original, and the first directory's DateTime is not used even when alone. Zero, blank, 1979, cut
// or impossible times fall to the last-write time; 2100 is no leap year, as it divides by 100 but
// not by 400.
std::vector<Picture> Pictures() {
  const std::string good = Camera(false, "2024:06:15 14:32:10");
  // Start-of-image marker, segment marker with length, then the Exif signature: 2 + 4 + 6 = 12,
  // the first byte of the byte order mark. An X there leaves neither II nor MM.
  const std::size_t tiffAt = 2 + 4 + 6;
  std::string badOrder = good;
  badOrder[tiffAt] = 'X';
  return {
      {"DSC00001.JPG", Camera(false, "2024:06:15 14:32:10"), "2024-06-15 14;32 DSC00001.JPG"},
      {"DSC00002.JPG", Camera(true, "2024:06:16 08:01:59"), "2024-06-16 08;01 DSC00002.JPG"},
      {"IMG_0003.jpg",
       test::JpegWith(
           {test::ExifSegment(test::TiffBlock(true, {test::Ifd0DateTime("2026:12:20 05:46:00")},
                                              {test::DateTimeDigitized("2023:12:31 23:59:00")}))}),
       "2023-12-31 23;59 IMG_0003.jpg"},
      {"tagged.jpg", Camera(false, "2024:06:15 14:32:10") + "TimeDate:946720800\r",
       "2000-01-01 10;00 tagged.jpg"},
      {"plain.jpg", test::JpegWith({}), ""},
      {"ifd0.jpg",
       test::JpegWith({test::ExifSegment(
           test::TiffBlock(false, {test::Ifd0DateTime("2022:02:02 02:02:02")}, {}))}),
       ""},
      {"zero.jpg", Camera(false, "0000:00:00 00:00:00"), ""},
      {"blank.jpg", Camera(true, "    :  :     :  :  "), ""},
      {"1979.jpg", Camera(true, "1979:12:31 23:59:59"), ""},
      {"cut.jpg", good.substr(0, good.size() - 40), ""},
      {"order.jpg", badOrder, ""},
      {"leap2000.jpg", Camera(false, "2000:02:29 12:00:00"), "2000-02-29 12;00 leap2000.jpg"},
      {"leap2100.jpg", Camera(true, "2100:02:29 12:00:00"), ""},
      {"ifdtype.jpg",
       test::JpegWith({test::ExifSegment(
           test::TiffBlock(true, {}, {test::DateTimeOriginal("2021:03:04 05:06:07")}, 13))}),
       "2021-03-04 05;06 ifdtype.jpg"},
  };
}

TEST(CliExifTest, NamesComeFromTheCameraWhateverTheZoneAndTheLastWrite) {
  // POSIX zone signs run backwards: JST-9 is nine hours ahead of UTC, EST5EDT five behind. Two
  // passes rely on the default and one gives --exif, all with the same expected names.
  for (const auto& [zone, words] :
       {std::pair{"UTC0", Names{"short-to-long"}}, std::pair{"JST-9", Names{"short-to-long"}},
        std::pair{"EST5EDT", Names{"--exif", "short-to-long"}}}) {
    SCOPED_TRACE(zone);
    TempFolder folder;
    Names original;
    for (const Picture& p : Pictures()) {
      folder.WriteFile(p.name, p.bytes);
      folder.SetLastWrite(p.name, 1'766'000'000);  // December 2025, whatever the zone
      original.push_back(p.name);
    }
    // A copy, since the elements of the initializer list are const and the folder is new in each
    // pass.
    Names command = words;
    command.push_back(folder.Path());
    const auto run = Cli(command, zone);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // Unusable EXIF data is passed over silently, with neither a note nor an error.
    EXPECT_EQ(run.Err, "");
    const Names after = folder.Names();
    for (const Picture& p : Pictures()) {
      if (!p.dated.empty()) {
        EXPECT_TRUE(folder.Exists(p.dated)) << p.dated;
        continue;
      }
      // The last-write time, in the zone's local time, marked with "_".
      const bool found = std::any_of(after.begin(), after.end(), [&](const std::string& name) {
        // The day is left out because it differs: 17 December in UTC and EST, the 18th in Japan.
        // 17 is the 16-byte minute plus its mark, so plain.jpg grows from 9 to 26 bytes. The size
        // test comes first and keeps name[16] in range.
        return name.size() == p.name.size() + 17 && name.compare(0, 8, "2025-12-") == 0 &&
               name[16] == '_' && name.compare(17, std::string::npos, p.name) == 0;
      });
      EXPECT_TRUE(found) << p.name << " in " << testing::PrintToString(after);
    }
    // No --exif here, as it is refused with long-to-short. Names marked with a space and with "_"
    // must both come back.
    const auto back = Cli({"long-to-short", folder.Path()}, zone);
    EXPECT_EQ(back.ExitCode, 0);
    // The table is not in name order, and the folder's names are compared as a sorted list.
    std::sort(original.begin(), original.end());
    EXPECT_EQ(folder.Names(), original);
  }
}

// --no-exif: the window's sources, the tag and then the last-write time, and nothing of EXIF.
TEST(CliExifTest, NoExifGivesTheWindowsSources) {
  // LocalTime works in this process, so its zone has to match the one given to the program.
  const test::ScopedTimeZone utc("UTC0");
  TempFolder folder;
  folder.WriteFile("a.jpg", Camera(false, "2024:06:15 14:32:10"));
  folder.WriteFile("b.jpg", Camera(false, "2024:06:15 14:32:10") + "TimeDate:946720800\r");
  folder.SetLastWrite("a.jpg", test::LocalTime(2025, 1, 2, 3, 4, 0));
  const auto run = Cli({"-v", "--no-exif", "short-to-long", folder.Path()}, "UTC0");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Out.find("a.jpg -> 2025-01-02 03;04_a.jpg  (time from last-write)\n"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(folder.Names(), (Names{"2000-01-01 10;00 b.jpg", "2025-01-02 03;04_a.jpg"}));
  // The last of the two options counts.
  EXPECT_EQ(Cli({"long-to-short", folder.Path()}, "UTC0").ExitCode, 0);
  // The year shows which option won: 2024 is the EXIF time, 2025 the last-write time. b.jpg keeps
  // its tag's time either way.
  EXPECT_EQ(Cli({"--no-exif", "--exif", "short-to-long", folder.Path()}, "UTC0").ExitCode, 0);
  EXPECT_EQ(folder.Names(), (Names{"2000-01-01 10;00 b.jpg", "2024-06-15 14;32 a.jpg"}));
}

TEST(CliExifTest, TheListingSaysWhereEachTimeCameFrom) {
  TempFolder folder;
  folder.WriteFile("a.jpg", Camera(false, "2024:06:15 14:32:10"));
  // Zero is a valid tag value and gives 1970, not a fall back to the last-write time.
  folder.WriteFile("b.jpg", "TimeDate:0\r");
  folder.WriteFile("c.jpg", "");
  // 2025-12-17 19:33:20 UTC; the name drops the seconds.
  folder.SetLastWrite("c.jpg", 1'766'000'000);
  const auto run = Cli({"-v", "--exif", "short-to-long", folder.Path()}, "UTC0");
  EXPECT_EQ(run.ExitCode, 0);
  for (const std::string line : {"a.jpg -> 2024-06-15 14;32 a.jpg  (time from exif)\n",
                                 "b.jpg -> 1970-01-01 00;00 b.jpg  (time from tag)\n",
                                 "c.jpg -> 2025-12-17 19;33_c.jpg  (time from last-write)\n",
                                 "3 selected, 3 renamed, 0 kept\n"}) {
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << run.Out;
  }
  // Both options are refused when dates are taken off, even in a dry run, and the message names
  // the one given.
  for (const std::string option : {"--exif", "--no-exif"}) {
    const auto planned = Cli({"-n", option, "long-to-short", folder.Path()}, "UTC0");
    EXPECT_EQ(planned.ExitCode, 2);
    EXPECT_EQ(planned.Err, "hizuke-cli: " + option +
                               " goes with short-to-long only\nTry 'hizuke-cli --help'.\n");
  }
}

}  // namespace
}  // namespace hizuke
