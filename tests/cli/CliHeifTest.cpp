// SPDX-License-Identifier: MIT
// hizuke-cli on a phone's HEIC and HEIF files: a whole run over the files
// scripts/make-heif-corpus makes with heif-enc and exiftool, each dated name's minute the one
// exiftool gives and every file without an EXIF time dated from its last-write time; and
// what the listing, the notes and the errors say of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/runtime/DateTime.h"
#include "tests/support/CompanionFolders.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/HeifCorpus.h"
#include "tests/support/HeifFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

// The last-write time of every file the runs date, and its minute in Japan, where the runs
// are: 2025-12-17 19:33:20 UTC.
constexpr std::time_t kLastWrite = 1'766'000'000;
const std::string kLastWriteMinute = "2025-12-18 04;33";

test::ProgramResult Cli(const Names& words) {
  Names argv = {HIZUKE_CLI_PATH};
  argv.insert(argv.end(), words.begin(), words.end());
  return test::RunProgram(argv, "/", {60, 0, {"TZ=JST-9", test::EnglishEnvironment}});
}

// The new names a dry run's listing plans ("old -> new  (time from ...)"), by old name.
std::map<std::string, std::string> Planned(const std::string& listing) {
  std::map<std::string, std::string> planned;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const std::size_t end = line.find("  (", arrow);
    planned[line.substr(0, arrow)] = line.substr(arrow + 4, end - arrow - 4);
  }
  return planned;
}

class CliHeifTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = test::MissingHeifTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    exiftool_ = test::FindOnPath("exiftool");
  }

  std::string exiftool_;
};

// The corpus's files under short names (H001.heic ...: their names are long), each with the
// last-write time kLastWrite. A dry run plans, and a real run then gives, each the dated name
// exiftool's time makes, else the last-write time's with "_"; taking the dates off gives
// every name back, and no file's bytes change.
TEST_F(CliHeifTest, ARunDatesEveryFileAsExiftoolDoes) {
  TempFolder corpus;
  const auto made = test::RunProgram({HIZUKE_SOURCE_DIR "/scripts/make-heif-corpus", corpus.Path()},
                                     "/", {.Seconds = 120});
  ASSERT_EQ(made.ExitCode, 0) << made.Err;
  TempFolder folder;
  std::map<std::string, std::string> bytes;  // by short name
  int number = 0;
  for (const std::string& name : corpus.Names()) {
    if (!test::IsHeifName(name)) continue;
    const std::string shortName =
        test::NumberedName("H", 100 + ++number, name.substr(name.rfind('.')));
    bytes[shortName] = corpus.ReadFile(name);
    folder.WriteFile(shortName, bytes[shortName]);
    folder.SetLastWrite(shortName, kLastWrite);
    std::printf("  %-14s %s\n", shortName.c_str(), name.c_str());
  }
  const auto theirs = test::ExiftoolHeifTimes(exiftool_, folder.Path());
  std::map<std::string, std::string> expected;
  int fromExif = 0;
  for (const auto& [name, content] : bytes) {
    const auto their = theirs.find(name);
    ASSERT_NE(their, theirs.end()) << name << " not read by exiftool";
    fromExif += their->second.has_value();
    expected[name] = their->second ? FormatDateTime("yyyy-mm-dd hh;nn", *their->second) + " " + name
                                   : kLastWriteMinute + "_" + name;
  }

  const auto dry = Cli({"-n", "short-to-long", folder.Path()});
  EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
  const auto planned = Planned(dry.Out);
  const auto run = Cli({"short-to-long", folder.Path()});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  Names names = folder.Names();
  int wrong = 0;
  for (const auto& [name, dated] : expected) {
    const auto plan = planned.find(name);
    const bool there = std::find(names.begin(), names.end(), dated) != names.end();
    wrong += !there || plan == planned.end() || plan->second != dated;
    EXPECT_TRUE(there) << dated << " is not in the folder";
    EXPECT_EQ(plan != planned.end() ? plan->second : "not planned", dated);
  }
  EXPECT_EQ(names.size(), expected.size());
  std::printf(
      "%zu HEIC/HEIF files, %d dated from EXIF as exiftool dates them, %zu from "
      "the last-write time, %d wrong\n",
      expected.size(), fromExif, expected.size() - static_cast<std::size_t>(fromExif), wrong);
  EXPECT_GE(expected.size(), 50u);
  EXPECT_GE(fromExif, 30);
  EXPECT_GE(static_cast<int>(expected.size()) - fromExif, 20);

  const auto back = Cli({"long-to-short", folder.Path()});
  EXPECT_EQ(back.ExitCode, 0) << back.Err;
  for (const auto& [name, content] : bytes) EXPECT_EQ(folder.ReadFile(name), content) << name;
}

std::string Heic(const std::string& when) {
  return test::HeifFile(
      test::PictureWithExif(test::TiffBlock(false, {}, {test::DateTimeOriginal(when)})));
}

// The listing tells where each time came from; a HEIF name over 12 bytes is left alone as a
// JPEG's is, and said to be; with --no-exif a HEIF file takes its last-write time, as a
// JPEG without a tag does.
TEST(CliHeifFilesTest, TheListingAndTheNotesTellOfHeifFiles) {
  TempFolder folder;
  folder.WriteFile("IMG_1.HEIC", Heic("2024:06:15 14:32:10"));
  folder.WriteFile("IMG_2.heif", test::HeifFile({test::PictureItem(1)}));
  folder.WriteFile("IMG_0003.HEIC", Heic("2024:06:15 14:32:10"));
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  for (const std::string& name : folder.Names()) folder.SetLastWrite(name, kLastWrite);
  const auto plain = Cli({"-n", "--no-exif", "short-to-long", folder.Path()});
  // The patterns in turn: *.jpg, *.heic, *.heif.
  EXPECT_EQ(plain.Out,
            "a.jpg -> 1970-01-01 00;00 a.jpg\n"
            "IMG_1.HEIC -> 2025-12-18 04;33_IMG_1.HEIC\n"
            "IMG_2.heif -> 2025-12-18 04;33_IMG_2.heif\n"
            "3 selected, 3 would be renamed, 0 would be kept\n");
  EXPECT_EQ(plain.Err,
            "hizuke-cli: 1 name longer than 12 bytes was left alone (--any-length takes it)\n");
  const auto listed = Cli({"-v", "short-to-long", folder.Path()});
  EXPECT_EQ(listed.ExitCode, 0) << listed.Err;
  const std::string out = listed.Out;
  EXPECT_NE(out.find("IMG_1.HEIC -> 2024-06-15 14;32 IMG_1.HEIC  (time from exif)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("IMG_2.heif -> 2025-12-18 04;33_IMG_2.heif  (time from last-write)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("IMG_0003.HEIC: left alone (longer than 12 bytes)\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n3 selected, 3 renamed, 0 kept\n"), std::string::npos) << out;
}

// A live photo's video goes with its picture, as any file named after it does: dated with
// it, undated with it, left alone with --no-companions; beside a JPEG of the same name it
// could go with either, and is left alone and said to be. A phone's own names have 13 bytes
// (IMG_1234.HEIC), and --any-length takes them.
TEST(CliHeifFilesTest, ALivePhotosVideoGoesWithItsPicture) {
  const std::string when = "2024:06:15 14:32:10";
  const std::string dated = "2024-06-15 14;32 ";
  const auto make = [&](const TempFolder& folder) {
    folder.WriteFile("IMG_1.HEIC", Heic(when));
    folder.WriteFile("IMG_1.MOV", "a live photo's video");
    folder.WriteFile("IMG_2.HEIC", Heic(when));
    folder.WriteFile("IMG_2.JPG", test::CameraJpeg(when));
    folder.WriteFile("IMG_2.MOV", "a video of one of them");
    folder.WriteFile("IMG_1234.HEIC", Heic(when));
    folder.WriteFile("IMG_1234.MOV", "a phone's own name");
  };
  TempFolder folder;
  make(folder);
  const test::Contents before = test::ContentsOf(folder);
  const auto run = Cli({"-v", "short-to-long", folder.Path()});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(test::ContentsOf(folder),
            test::Prefixed(before, {"IMG_1.HEIC", "IMG_1.MOV", "IMG_2.HEIC", "IMG_2.JPG"}, dated));
  EXPECT_NE(run.Out.find("IMG_2.MOV: left alone (it could go with more than one picture)\n"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("3 selected, 3 renamed with 1 companion, 0 kept\n"), std::string::npos)
      << run.Out;
  const auto back = Cli({"long-to-short", folder.Path()});
  EXPECT_EQ(back.ExitCode, 0) << back.Err;
  EXPECT_EQ(test::ContentsOf(folder), before);

  const auto phone = Cli({"--any-length", "short-to-long", folder.Path()});
  EXPECT_EQ(phone.ExitCode, 0) << phone.Err;
  EXPECT_EQ(test::ContentsOf(folder), test::Prefixed(before,
                                                     {"IMG_1.HEIC", "IMG_1.MOV", "IMG_2.HEIC",
                                                      "IMG_2.JPG", "IMG_1234.HEIC", "IMG_1234.MOV"},
                                                     dated));
  EXPECT_EQ(Cli({"--any-length", "long-to-short", folder.Path()}).ExitCode, 0);
  EXPECT_EQ(test::ContentsOf(folder), before);

  const auto alone = Cli({"--no-companions", "short-to-long", folder.Path()});
  EXPECT_EQ(alone.ExitCode, 0) << alone.Err;
  EXPECT_EQ(test::ContentsOf(folder),
            test::Prefixed(before, {"IMG_1.HEIC", "IMG_2.HEIC", "IMG_2.JPG"}, dated));
}

// A HEIF name that is no file is the open error naming it, and the run goes on past it with
// --keep-going; a HEIF file that holds no HEIF is no error at all.
TEST(CliHeifFilesTest, AnEntryThatCannotBeOpenedIsTheOpenError) {
  TempFolder folder;
  folder.MakeFolder("IMG_1.HEIC");
  folder.WriteFile("IMG_2.heic", "TimeDate:0\r not a HEIF file");
  folder.SetLastWrite("IMG_2.heic", kLastWrite);
  const auto run = Cli({"-k", "short-to-long", folder.Path()});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "hizuke-cli: " + folder.PathOf("IMG_1.HEIC") + ": Cannot open file " +
                         folder.PathOf("IMG_1.HEIC") + ".\n");
  EXPECT_EQ(run.Out, "2 selected, 1 renamed, 0 kept, 1 failed\n");
  EXPECT_TRUE(folder.Exists("2025-12-18 04;33_IMG_2.heic"));
}

}  // namespace
}  // namespace hizuke
