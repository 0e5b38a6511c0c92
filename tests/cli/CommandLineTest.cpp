// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace hizuke::cli {
namespace {

using Words = std::vector<std::string>;

// Each row is one whole command line and the command it must give. The rows also fix that options
// may stand before or after the command word, that "--" ends the options so "-odd-folder" is a
// folder, and that "--help" wins over the unknown word after it.
TEST(CommandLineTest, Commands) {
  const struct {
    Words words;
    Action action;
    std::optional<std::string> folder;
    bool dryRun;
  } cases[] = {
      {{"short-to-long"}, Action::ShortToLong, std::nullopt, false},
      {{"long-to-short", "/photos"}, Action::LongToShort, "/photos", false},
      {{"--dry-run", "short-to-long", "x"}, Action::ShortToLong, "x", true},
      {{"short-to-long", "-n"}, Action::ShortToLong, std::nullopt, true},
      {{"short-to-long", "--", "-odd-folder"}, Action::ShortToLong, "-odd-folder", false},
      {{"--help", "bogus"}, Action::Help, std::nullopt, false},
      {{"--version"}, Action::Version, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const ParseResult result = ParseCommandLine(c.words);
    // An assertion that ends the test, since the lines below read through Parsed, which is empty
    // when parsing fails.
    ASSERT_TRUE(result.Parsed) << testing::PrintToString(c.words) << ": " << result.Error;
    EXPECT_EQ(result.Parsed->Chosen, c.action);
    EXPECT_EQ(result.Parsed->Folder, c.folder);
    EXPECT_EQ(result.Parsed->DryRun, c.dryRun);
  }
}

TEST(CommandLineTest, WordsThatMakeNoCommand) {
  const Words cases[] = {
      {},
      {"--dry-run"},
      {"rename"},
      {"short-to-long", "a", "b"},
      {"--force", "short-to-long"},
      {"short-to-long", ""},
  };
  for (const Words& words : cases) {
    const ParseResult result = ParseCommandLine(words);
    EXPECT_FALSE(result.Parsed) << testing::PrintToString(words);
    // A refusal must also carry a text to show.
    EXPECT_FALSE(result.Error.empty());
  }
}

// What the options of today's folders set, and what the command line takes by default: the
// camera's time and companions on, names of the window's lengths, no shift.
TEST(CommandLineTest, TheOptionsOfTodaysFolders) {
  const ParseResult plain = ParseCommandLine({"short-to-long"});
  ASSERT_TRUE(plain.Parsed);
  EXPECT_TRUE(plain.Parsed->Exif);
  EXPECT_TRUE(plain.Parsed->Companions);
  EXPECT_FALSE(plain.Parsed->AnyLength);
  EXPECT_EQ(plain.Parsed->ShiftMinutes, 0);
  const ParseResult all = ParseCommandLine(
      {"--no-exif", "--no-companions", "--any-length", "--shift=-1:30", "short-to-long"});
  ASSERT_TRUE(all.Parsed) << all.Error;
  EXPECT_FALSE(all.Parsed->Exif);
  EXPECT_FALSE(all.Parsed->Companions);
  EXPECT_TRUE(all.Parsed->AnyLength);
  // The sign covers the minutes too: -(60 + 30) is -90, not -60 + 30.
  EXPECT_EQ(all.Parsed->ShiftMinutes, -90);
  // The value may be a word of its own, even one that begins with a dash.
  const ParseResult apart = ParseCommandLine({"--shift", "-0:05", "short-to-long", "dir"});
  ASSERT_TRUE(apart.Parsed) << apart.Error;
  // The sign must outlast an hour of zero; taken from the number 0 alone it would be lost, giving
  // 5.
  EXPECT_EQ(apart.Parsed->ShiftMinutes, -5);
  EXPECT_EQ(apart.Parsed->Folder, "dir");
  // A shift and "--no-exif" are refused with long-to-short; the other two rows have minutes past
  // 59 and a "--shift" with no value after it.
  for (const Words& words :
       {Words{"--shift=1:00", "long-to-short"}, Words{"--no-exif", "long-to-short"},
        Words{"--shift=1:60", "short-to-long"}, Words{"short-to-long", "--shift"}}) {
    EXPECT_FALSE(ParseCommandLine(words).Parsed) << testing::PrintToString(words);
  }
  EXPECT_TRUE(ParseCommandLine({"--any-length", "--no-companions", "long-to-short"}).Parsed);
}

TEST(CommandLineTest, TimeShifts) {
  const struct {
    const char* text;
    // Empty where the text must be refused. Minutes are two digits up to 59, while hours may pass
    // 24: 27:05 is 27 * 60 + 5 = 1625. The largest accepted here, 999999:59, is 59999940 + 59 and
    // fits 32 bits.
    std::optional<std::int32_t> minutes;
  } cases[] = {
      {"1:00", 60},
      {"+1:00", 60},
      {"-1:00", -60},
      {"0:00", 0},
      {"-0:59", -59},
      {"999999:59", 59999999},
      {"27:05", 1625},
      {"1:60", std::nullopt},
      {"1", std::nullopt},
      {"1:5", std::nullopt},
      {":05", std::nullopt},
      {"1:055", std::nullopt},
      {"--1:00", std::nullopt},
      {"1000000:00", std::nullopt},
      {"1:0x", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"1.5:00", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseShift(c.text), c.minutes) << c.text;
}

}  // namespace
}  // namespace hizuke::cli
