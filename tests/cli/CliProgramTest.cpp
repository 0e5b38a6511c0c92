// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "hizuke/Config.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using test::NumberedName;
using test::RunProgram;
using test::TempFolder;
using Names = std::vector<std::string>;

// In English: what is said in Japanese is CliLanguageTest's.
test::ProgramResult Cli(const Names& words, const std::string& folder = "/") {
  // `folder` is the folder the program is started in, not an argument to it. It matters only to
  // tests that leave the folder out or give it as "."; the others pass full paths.
  Names argv = {HIZUKE_CLI_PATH};
  argv.insert(argv.end(), words.begin(), words.end());
  return RunProgram(argv, folder, {60, 0, {test::EnglishEnvironment}});
}

TEST(CliProgramTest, HelpAndVersion) {
  const auto help = Cli({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Out.find("Usage: hizuke-cli"), std::string::npos);
  const auto version = Cli({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  // The version is a string literal, joined to its neighbours at compile time, so the whole output
  // is compared with the one the tests were built with.
  EXPECT_EQ(version.Out, "hizuke-cli " HIZUKE_VERSION "\n");
}

TEST(CliProgramTest, UsageErrorsExitWithTwo) {
  TempFolder folder;
  folder.WriteFile("file.jpg", "");
  // Wrong words and wrong folders end alike: exit code 2, a message on stderr and nothing on
  // stdout. The last two name a path that does not exist and one that is a file, not a folder.
  for (const Names& words : {Names{}, Names{"sideways"}, Names{"short-to-long", "a", "b"},
                             Names{"--bogus"}, Names{"short-to-long", folder.PathOf("none")},
                             Names{"long-to-short", folder.PathOf("file.jpg")}}) {
    const auto result = Cli(words);
    EXPECT_EQ(result.ExitCode, 2) << testing::PrintToString(words);
    EXPECT_NE(result.Err.find("hizuke-cli: "), std::string::npos);
    EXPECT_TRUE(result.Out.empty());
  }
  const auto none = Cli({"short-to-long", folder.PathOf("none")});
  EXPECT_EQ(none.Err,
            "hizuke-cli: " + folder.PathOf("none") + ": not a folder\nTry 'hizuke-cli --help'.\n");
}

// A run on a folder that another run holds says so at once, naming the folder, and waits for
// it; then it does its work as usual.
TEST(CliProgramTest, ARunWaitsForAnotherOnItsFolder) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:946720800\r");
  test::ProgramResult result;
  // The first function runs the program, and the second is called while the folder is still held,
  // when a.jpg must still have its old name. The return value tells whether the run really waited;
  // without that check the test would prove nothing about waiting.
  const bool waited = test::RunWhileFolderIsHeld(
      folder.Path(),
      [&] {
        result = Cli({"short-to-long", folder.Path()}, "/");
      },
      [&] { EXPECT_EQ(folder.Names(), Names{"a.jpg"}); });  // nothing done while it is held
  EXPECT_TRUE(waited) << "no run waited for the folder";
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "hizuke-cli: waiting for another run on " + folder.Path() + " to end\n");
  EXPECT_EQ(result.Out, "1 selected, 1 renamed, 0 kept\n");
  EXPECT_EQ(folder.Names().size(), 1u);
  EXPECT_NE(folder.Names()[0], "a.jpg");
}

TEST(CliProgramTest, DryRunPlansAndChangesNothing) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:946720800\r");
  // Takes the name that b.jpg would get from its tag of 0, so the plan has one picture to rename
  // and one to keep.
  folder.WriteFile("1970-01-01 00;00 b.jpg", "already there");
  folder.WriteFile("b.jpg", "TimeDate:0\r");
  const auto result = Cli({"--dry-run", "short-to-long", folder.Path()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Out.find("a.jpg -> 2000-01-01 10;00 a.jpg\n"), std::string::npos);
  EXPECT_NE(result.Out.find("b.jpg -> 1970-01-01 00;00 b.jpg  (name taken: would be kept)\n"),
            std::string::npos);
  EXPECT_NE(result.Out.find("2 selected, 1 would be renamed, 1 would be kept\n"),
            std::string::npos);
  // The same three names as before the run: the plan was printed, but a.jpg was not renamed.
  EXPECT_EQ(folder.Names(), (Names{"1970-01-01 00;00 b.jpg", "a.jpg", "b.jpg"}));
}

TEST(CliProgramTest, DryRunOfLongToShortSeesItsOwnEarlierRenames) {
  TempFolder folder;
  // The two names differ only in the character after the date and both shorten to x.jpg. No x.jpg
  // is on disk, so looking at the disk alone would plan both; the dry run must remember the name
  // it gave to the first, and keep the second.
  folder.WriteFile("2000-01-01 10;00 x.jpg", "");
  folder.WriteFile("2000-01-01 10;00_x.jpg", "");
  const auto result = Cli({"-n", "long-to-short", folder.Path()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Out.find("2 selected, 1 would be renamed, 1 would be kept"), std::string::npos);
}

TEST(CliProgramTest, RunsInTheCurrentFolderByDefault) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:946720800\r");
  // No folder is given, so the run works in the one it was started in. The run after it names the
  // same folder as "." and gives a.jpg its first name back.
  const auto toLong = Cli({"short-to-long"}, folder.Path());
  EXPECT_EQ(toLong.ExitCode, 0);
  EXPECT_EQ(toLong.Out, "1 selected, 1 renamed, 0 kept\n");
  EXPECT_EQ(toLong.Err, "");  // no progress when nobody watches
  EXPECT_EQ(folder.Names(), Names{"2000-01-01 10;00 a.jpg"});
  const auto toShort = Cli({"long-to-short", "."}, folder.Path());
  EXPECT_EQ(toShort.ExitCode, 0);
  EXPECT_EQ(folder.Names(), Names{"a.jpg"});
}

TEST(CliProgramTest, ErrorStopsWithTheMessageAndExitOne) {
  TempFolder folder;
  // Opening a FIFO for reading normally waits until something writes to it, and nothing does here.
  // A run that opened it that way would hang instead of ending with this message.
  folder.MakeFifo("f.jpg");
  const auto result = Cli({"short-to-long", folder.Path()});
  EXPECT_EQ(result.ExitCode, 1);
  // In the format of every other error; the platform's message names the file too.
  const std::string file = folder.Path() + "/f.jpg";
  EXPECT_EQ(result.Err, "hizuke-cli: " + file + ": Cannot open file " + file + ".\n");
  EXPECT_EQ(result.Out, "1 selected, 0 renamed, 0 kept, 1 stopped the run, 0 not reached\n");
  EXPECT_EQ(folder.Names(), Names{"f.jpg"});
}

TEST(CliProgramTest, AFullRunSaysThereMayBeMore) {
  TempFolder folder;
  // 5002 files are one more than a run takes, so the first run renames 5001 and leaves one.
  for (int i = 0; i < 5002; ++i) folder.WriteFile(NumberedName("f", i, ".jpg"), "");
  const auto first = Cli({"short-to-long", folder.Path()});
  EXPECT_EQ(first.ExitCode, 0);
  EXPECT_EQ(first.Out, "5001 selected, 5001 renamed, 0 kept\n");
  EXPECT_EQ(first.Err, "hizuke-cli: one run takes at most 5001 files; run again for any left.\n");
  // The 5001 names that now have their date are not selected again, so only the one left is. This
  // run stays under the limit and writes no note.
  const auto second = Cli({"short-to-long", folder.Path()});
  EXPECT_EQ(second.Out, "1 selected, 1 renamed, 0 kept\n");
  EXPECT_EQ(second.Err, "");
}

// Names are the folder's bytes; what reaches the terminal is text: control bytes and bytes that
// are no UTF-8 are shown escaped, in the listing and in every message, printable names as
// they are.
TEST(CliProgramTest, NamesAreEscapedWhereverTheyArePrinted) {
  TempFolder folder;
  // `name` holds the bytes on disk, and `shown` the text expected for them, where a doubled
  // backslash is one printed backslash: the single byte 1B appears as the four characters \x1B.
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"\x95\xFF.jpg", "\\x95\\xFF.jpg"},
      {"a\x1B[2J.jpg", "a\\x1B[2J.jpg"},
      {"b\n\r.jpg", "b\\x0A\\x0D.jpg"},
      {"写真.jpg", "写真.jpg"},
  };
  for (const auto& c : cases) folder.WriteFile(c.name, "TimeDate:0\r");
  // The literal is in two parts because a hexadecimal escape takes every hex digit after it:
  // "\x9B1" would be read as one number, too large for a char. Being a folder, it cannot be opened
  // as a picture and brings the error message whose path is checked below.
  folder.MakeFolder(
      "d\x9B"
      "1m.jpg");
  // -k lets the run go on after that folder, so the four files are listed wherever it comes in the
  // order.
  const auto planned = Cli({"-n", "-k", "short-to-long", folder.Path()});
  for (const auto& c : cases) {
    EXPECT_NE(planned.Out.find(c.shown + " -> 1970-01-01 00;00 " + c.shown + "\n"),
              std::string::npos)
        << c.shown << "\n"
        << planned.Out;
  }
  const auto run = Cli({"-k", "short-to-long", folder.Path()});
  // The escaped path is expected twice, once before the message and once inside it.
  const std::string path = folder.Path() + "/d\\x9B1m.jpg";
  EXPECT_EQ(run.Err, "hizuke-cli: " + path + ": Cannot open file " + path + ".\n");
  // Goes through both streams of both runs, as a raw byte could slip into a line that the checks
  // above do not compare.
  for (const std::string& output : {planned.Out, planned.Err, run.Out, run.Err}) {
    EXPECT_EQ(output.find('\x1B'), std::string::npos);
    EXPECT_EQ(output.find('\xFF'), std::string::npos);
  }
}

}  // namespace
}  // namespace hizuke
