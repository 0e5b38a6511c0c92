// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace hizuke::cli {
namespace {

using Words = std::vector<std::string>;

// Options may stand before or after the command, and the folder may be left out. After "--" a word
// starting with a dash is a folder, and --help wins even when an unknown word follows.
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
    // An assertion that ends the test, because the checks below dereference `Parsed`.
    ASSERT_TRUE(result.Parsed) << testing::PrintToString(c.words) << ": " << result.Error;
    EXPECT_EQ(result.Parsed->Chosen, c.action);
    EXPECT_EQ(result.Parsed->Folder, c.folder);
    EXPECT_EQ(result.Parsed->DryRun, c.dryRun);
  }
}

// In order: no words, an option without a command, an unknown command, two folders, an unknown
// option, and a folder given as an empty word, which differs from leaving it out.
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
    EXPECT_FALSE(result.Error.empty());
  }
}

}  // namespace
}  // namespace hizuke::cli
