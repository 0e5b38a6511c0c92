// SPDX-License-Identifier: MIT
// What hizuke-cli does with today's camera folders: companions renamed with their picture,
// *.jpeg files, names of any length, a time shift; through the real program.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/CompanionFolders.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using test::Contents;
using test::ContentsOf;
using test::TempFolder;
using Names = std::vector<std::string>;

const std::string& kTag = test::kTagOf2000;
const std::string& kDated = test::kDatedIn2000;

test::ProgramResult Cli(Names words, const std::string& folder) {
  words.insert(words.begin(), HIZUKE_CLI_PATH);
  words.push_back(folder);
  return test::RunProgram(words, "/", {60, 0, {test::EnglishEnvironment, "TZ=UTC0"}});
}

// The contents with the entries `dated` under their dated names.
Contents DatedIn(Contents contents, const Names& dated) {
  return test::Prefixed(std::move(contents), dated, kDated);
}

// A card's folder: a picture with a RAW and both kinds of sidecar, one with only a RAW, one
// whose new sidecar name another file has, and a file of no picture's.
void MakeCard(const TempFolder& folder) {
  for (const char* picture : {"DSC0001.JPG", "DSC0002.JPG", "DSC0003.JPG"}) {
    folder.WriteFile(picture, kTag + picture);
  }
  for (const char* companion : {"DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp", "DSC0002.ARW",
                                "DSC0003.ARW", "DSC0003.xmp", "notes.txt"}) {
    folder.WriteFile(companion, companion);
  }
  folder.WriteFile(kDated + "DSC0003.xmp", "another sidecar");
}

// The one whose new name is taken keeps its name, with all of its group; the note names the
// file in the way, and the exit status is 0, as for any taken name. Every byte stays.
TEST(CliCompanionsTest, ATakenCompanionNameKeepsTheWholeGroupAndExitsWithZero) {
  TempFolder folder;
  MakeCard(folder);
  const Contents before = ContentsOf(folder);
  const auto planned = Cli({"-n", "short-to-long"}, folder.Path());
  EXPECT_EQ(planned.ExitCode, 0);
  EXPECT_NE(planned.Out.find("DSC0003.JPG -> " + kDated + "DSC0003.JPG  (name taken: " + kDated +
                             "DSC0003.xmp; would be kept)\n"),
            std::string::npos)
      << planned.Out;
  EXPECT_NE(planned.Out.find("3 selected, 2 would be renamed with 4 companions, 1 would be kept\n"),
            std::string::npos)
      << planned.Out;
  EXPECT_EQ(ContentsOf(folder), before);

  const auto run = Cli({"short-to-long"}, folder.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "3 selected, 2 renamed with 4 companions, 1 kept\n");
  EXPECT_EQ(run.Err, "hizuke-cli: DSC0003.JPG and its 2 companions kept their names: " + kDated +
                         "DSC0003.xmp (name taken)\n");
  EXPECT_EQ(ContentsOf(folder), DatedIn(before, {"DSC0001.JPG", "DSC0001.ARW", "DSC0001.xmp",
                                                 "DSC0001.JPG.xmp", "DSC0002.JPG", "DSC0002.ARW"}));

  const auto back = Cli({"-v", "long-to-short"}, folder.Path());
  EXPECT_EQ(back.ExitCode, 0) << back.Err;
  EXPECT_NE(back.Out.find("2 selected, 2 renamed with 4 companions, 0 kept\n"), std::string::npos)
      << back.Out;
  EXPECT_EQ(ContentsOf(folder), before);
  const auto again = Cli({"-v", "short-to-long"}, folder.Path());
  EXPECT_NE(again.Out.find("DSC0003.JPG: kept (name taken: " + kDated + "DSC0003.xmp)\n"),
            std::string::npos)
      << again.Out;
}

// The names hizuke-cli gives one folder with each option, as docs/command-line.md shows them:
// EXIF-only camera pictures whose last-write time is the copy's, a RAW and both kinds of
// sidecar, a .jpeg and a phone's name.
TEST(CliCompanionsTest, EachOptionGivesTheNamesItSays) {
  const struct {
    Names options;
    Names names;
  } cases[] = {
      {{},
       {"1999-04-14 09;05 DSC0001.ARW", "1999-04-14 09;05 DSC0001.JPG",
        "1999-04-14 09;05 DSC0001.JPG.xmp", "1999-04-14 09;05 DSC0001.xmp",
        "1999-04-14 09;05 photo.jpeg", "IMG_20240615_143210.jpg"}},
      {{"--no-exif"},
       {"2024-07-01 20;15_DSC0001.ARW", "2024-07-01 20;15_DSC0001.JPG",
        "2024-07-01 20;15_DSC0001.JPG.xmp", "2024-07-01 20;15_DSC0001.xmp",
        "2024-07-01 20;15_photo.jpeg", "IMG_20240615_143210.jpg"}},
      {{"--no-companions"},
       {"1999-04-14 09;05 DSC0001.JPG", "1999-04-14 09;05 photo.jpeg", "DSC0001.ARW",
        "DSC0001.JPG.xmp", "DSC0001.xmp", "IMG_20240615_143210.jpg"}},
      {{"--any-length"},
       {"1999-04-14 09;05 DSC0001.ARW", "1999-04-14 09;05 DSC0001.JPG",
        "1999-04-14 09;05 DSC0001.JPG.xmp", "1999-04-14 09;05 DSC0001.xmp",
        "1999-04-14 09;05 photo.jpeg", "2024-06-15 14;32 IMG_20240615_143210.jpg"}},
      {{"--shift=-1:00"},
       {"1999-04-14 08;05 DSC0001.ARW", "1999-04-14 08;05 DSC0001.JPG",
        "1999-04-14 08;05 DSC0001.JPG.xmp", "1999-04-14 08;05 DSC0001.xmp",
        "1999-04-14 08;05 photo.jpeg", "IMG_20240615_143210.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    TempFolder folder;
    const std::string picture = test::CameraJpeg("1999:04:14 09:05:33");
    folder.WriteFile("DSC0001.JPG", picture);
    folder.WriteFile("photo.jpeg", picture);
    folder.WriteFile("IMG_20240615_143210.jpg", test::CameraJpeg("2024:06:15 14:32:10"));
    for (const char* name : {"DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp"}) {
      folder.WriteFile(name, name);
    }
    for (const std::string& name : folder.Names()) {
      folder.SetLastWrite(name, test::UtcTime(2024, 7, 1, 20, 15, 42));
    }
    const Contents before = ContentsOf(folder);
    Names words = c.options;
    words.push_back("short-to-long");
    const auto run = Cli(words, folder.Path());
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(folder.Names(), c.names);
    words.back() = "long-to-short";
    words.erase(std::remove_if(words.begin(), words.end(),
                               [](const std::string& word) {
                                 return word.starts_with("--shift") || word == "--no-exif";
                               }),
                words.end());
    EXPECT_EQ(Cli(words, folder.Path()).ExitCode, 0);
    EXPECT_EQ(ContentsOf(folder), before);
  }
}

// --any-length both ways: phone names are dated, and dated names of any length get their whole
// name back; without it the window's tests hold.
TEST(CliCompanionsTest, AnyLengthTakesNamesOfAnyLengthBothWays) {
  TempFolder folder;
  const std::string phone = "PXL_20240615_143210123.jpg";
  const std::string longDated = kDated + "a picture with a long name.jpg";
  folder.WriteFile(phone, kTag);
  folder.WriteFile(phone + ".xmp", "sidecar");
  folder.WriteFile(longDated, "dated elsewhere");
  folder.WriteFile("holiday 01 ab;cd efg.jpg", kTag);  // has spaces where a dated name has
  const auto plain = Cli({"short-to-long"}, folder.Path());
  EXPECT_EQ(plain.Out, "0 selected, 0 renamed, 0 kept\n");

  const auto dated = Cli({"--any-length", "short-to-long"}, folder.Path());
  EXPECT_EQ(dated.Out, "2 selected, 2 renamed with 1 companion, 0 kept\n");
  EXPECT_TRUE(folder.Exists(kDated + phone));
  EXPECT_TRUE(folder.Exists(kDated + phone + ".xmp"));
  EXPECT_TRUE(folder.Exists(kDated + "holiday 01 ab;cd efg.jpg"));
  const auto back = Cli({"--any-length", "long-to-short"}, folder.Path());
  EXPECT_EQ(back.Out, "3 selected, 3 renamed with 1 companion, 0 kept\n");
  EXPECT_EQ(folder.Names(), (Names{"PXL_20240615_143210123.jpg", "PXL_20240615_143210123.jpg.xmp",
                                   "a picture with a long name.jpg", "holiday 01 ab;cd efg.jpg"}));

  // The window's rules: its loose shape, and at most 13 bytes from byte 18 on.
  folder.WriteFile(longDated, "dated elsewhere");
  const auto window = Cli({"long-to-short"}, folder.Path());
  EXPECT_EQ(window.Out, "1 selected, 1 renamed, 0 kept\n");
  EXPECT_TRUE(folder.Exists("efg.jpg"));
  EXPECT_TRUE(folder.Exists(longDated));
}

TEST(CliCompanionsTest, JpegFilesAreTakenByTheTwelveByteRule) {
  TempFolder folder;
  folder.WriteFile("photo.jpeg", kTag);
  folder.WriteFile("DSC00001.jpeg", kTag);  // 13 bytes
  const auto run = Cli({"-v", "short-to-long"}, folder.Path());
  EXPECT_NE(run.Out.find("photo.jpeg -> " + kDated + "photo.jpeg  (time from tag)\n"),
            std::string::npos);
  EXPECT_NE(run.Out.find("DSC00001.jpeg: left alone (longer than 12 bytes)\n"), std::string::npos);
  EXPECT_EQ(folder.Names(), (Names{kDated + "photo.jpeg", "DSC00001.jpeg"}));
}

// --shift moves every time, in a dry run too; a value that is not [+|-]H:MM is a command-line
// error, and so is a shift for taking dates off.
TEST(CliCompanionsTest, AShiftMovesEveryTimeAndABadOneIsAUsageError) {
  TempFolder folder;
  folder.WriteFile("a.jpg", kTag);
  folder.WriteFile("b.jpg", "");
  folder.SetLastWrite("b.jpg", test::UtcTime(2024, 7, 1, 20, 15, 42));
  const struct {
    std::string shift;
    std::string a;
    std::string b;
  } good[] = {
      {"--shift=-1:00", "2000-01-01 09;00 a.jpg", "2024-07-01 19;15_b.jpg"},
      {"--shift=+0:45", "2000-01-01 10;45 a.jpg", "2024-07-01 21;00_b.jpg"},
      {"--shift=27:59", "2000-01-02 13;59 a.jpg", "2024-07-03 00;14_b.jpg"},
      {"--shift=0:00", "2000-01-01 10;00 a.jpg", "2024-07-01 20;15_b.jpg"},
  };
  for (const auto& c : good) {
    const auto planned = Cli({"-n", c.shift, "short-to-long"}, folder.Path());
    EXPECT_NE(planned.Out.find("a.jpg -> " + c.a + "\n"), std::string::npos) << planned.Out;
    EXPECT_NE(planned.Out.find("b.jpg -> " + c.b + "\n"), std::string::npos) << planned.Out;
  }
  // As two words, also a value that starts with a minus.
  EXPECT_EQ(Cli({"--shift", "-1:00", "short-to-long"}, folder.Path()).ExitCode, 0);
  EXPECT_EQ(folder.Names(), (Names{"2000-01-01 09;00 a.jpg", "2024-07-01 19;15_b.jpg"}));

  for (const std::string bad :
       {"1:60", "1", "1:5", "1:005", ":30", "+-1:00", "1:3a", "x", "1234567:00", "", "1h30"}) {
    const auto run = Cli({"--shift=" + bad, "short-to-long"}, folder.Path());
    EXPECT_EQ(run.ExitCode, 2) << bad;
    EXPECT_EQ(run.Err, "hizuke-cli: not a time shift: " + bad +
                           " (give it as [+|-]H:MM)\nTry 'hizuke-cli --help'.\n");
  }
  const auto back = Cli({"--shift=1:00", "long-to-short"}, folder.Path());
  EXPECT_EQ(back.ExitCode, 2);
  EXPECT_EQ(back.Err,
            "hizuke-cli: --shift goes with short-to-long only\nTry 'hizuke-cli --help'.\n");
  const auto none = test::RunProgram({HIZUKE_CLI_PATH, "short-to-long", "--shift"}, "/",
                                     {60, 0, {test::EnglishEnvironment}});
  EXPECT_EQ(none.ExitCode, 2);
  EXPECT_EQ(none.Err, "hizuke-cli: --shift needs a value\nTry 'hizuke-cli --help'.\n");
}

// Every run of --all lists the folder for its own pictures' companions, so that the pictures a
// later run takes go with theirs too.
TEST(CliCompanionsTest, AllFindsTheCompanionsOfEveryRun) {
  TempFolder folder;
  for (int i = 0; i < 5003; ++i) {
    folder.WriteFile(test::NumberedName("f", i, ".jpg"), "");
    folder.WriteFile(test::NumberedName("f", i, ".ARW"), "");
  }
  const auto run = Cli({"--all", "--no-exif", "short-to-long"}, folder.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "5003 selected, 5003 renamed with 5003 companions, 0 kept\n");
  const Names names = folder.Names();
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& name) { return name[16] == '_'; }),
            10006);
}

}  // namespace
}  // namespace hizuke
