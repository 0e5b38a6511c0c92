// SPDX-License-Identifier: MIT
// hizuke-cli speaks the user's language: the platform's messages in Japanese in a Japanese
// locale, byte for byte as a Japanese system shows them, and in English in every other one;
// its own texts read the same in both.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

test::ProgramResult CliIn(const Names& environment, const Names& words) {
  Names argv = {HIZUKE_CLI_PATH};
  argv.insert(argv.end(), words.begin(), words.end());
  return test::RunProgram(argv, "/", {60, 0, environment});
}

struct Failure {
  const char* title;
  std::function<void(TempFolder&)> make;  // makes b.jpg
  std::string japanese;                   // the message; %s is b.jpg's full path
  std::string english;
};

std::string WithPath(const std::string& message, const std::string& path) {
  const std::size_t at = message.find("%s");
  return at == std::string::npos ? message : message.substr(0, at) + path + message.substr(at + 2);
}

const Failure kFailures[] = {
    {"tag that is no whole number",
     [](TempFolder& folder) { folder.WriteFile("b.jpg", "TimeDate:12x4\r"); },
     "'12x4' は整数ではありません.", "'12x4' is not a whole number."},
    {"folder named like a picture", [](TempFolder& folder) { folder.MakeFolder("b.jpg"); },
     "ﾌｧｲﾙ %s は開けません.", "Cannot open file %s."},
    {"no tag, last write before 1980",
     [](TempFolder& folder) {
       folder.WriteFile("b.jpg", "no tag");
       folder.SetLastWrite("b.jpg", test::LocalTime(1979, 6, 1, 0, 0, 0));
     },
     "日付に変換できない値が渡されました.", "The value cannot be converted to a date."},
};

// The environments a user may have, and the language each one means.
const struct {
  Names environment;
  bool japanese;
} kLocales[] = {
    {{"LC_ALL=ja_JP.UTF-8"}, true},
    {{"LC_ALL=en_US.UTF-8"}, false},
    {{"LC_ALL=C"}, false},
    {{"LC_ALL=POSIX"}, false},
    {{"LC_ALL=", "LANG=ja_JP.UTF-8"}, true},
    {{"LC_ALL=", "LANG=ja_JP.UTF-8", "LC_MESSAGES=C"}, false},
    {{"LC_ALL=", "LANG=C", "LC_MESSAGES=ja_JP.UTF-8"}, true},
};

TEST(CliLanguageTest, ThePlatformsMessagesAreInTheUsersLanguage) {
  for (const Failure& f : kFailures) {
    TempFolder folder;
    f.make(folder);
    const std::string path = folder.PathOf("b.jpg");
    for (const auto& locale : kLocales) {
      SCOPED_TRACE(f.title + (" in " + testing::PrintToString(locale.environment)));
      const auto run = CliIn(locale.environment, {"short-to-long", folder.Path()});
      EXPECT_EQ(run.ExitCode, 1);
      const std::string message = WithPath(locale.japanese ? f.japanese : f.english, path);
      EXPECT_EQ(run.Err, "hizuke-cli: " + path + ": " + message + "\n");
      EXPECT_EQ(run.Out, "1 selected, 0 renamed, 0 kept, 1 stopped the run, 0 not reached\n");
    }
  }
}

// The summary, the notes, the listing, the refusal's words and the help read as they always
// have, in English, in Japanese locales too.
TEST(CliLanguageTest, TheCommandLinesOwnTextsReadTheSameInEveryLanguage) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  folder.WriteFile("1970-01-01 00;00 a.jpg", "");
  folder.WriteFile("IMG_20240615_143210.jpg", "");
  std::optional<test::ProgramResult> first;
  for (const auto& locale : kLocales) {
    SCOPED_TRACE(testing::PrintToString(locale.environment));
    const auto plan = CliIn(locale.environment, {"-n", "short-to-long", folder.Path()});
    EXPECT_EQ(plan.Out,
              "a.jpg -> 1970-01-01 00;00 a.jpg  (name taken: would be kept)\n"
              "1 selected, 0 would be renamed, 1 would be kept\n");
    EXPECT_EQ(plan.Err, "hizuke-cli: 1 name longer than 12 bytes was left alone\n");
    const auto help = CliIn(locale.environment, {"--help"});
    EXPECT_EQ(help.Out.rfind("Usage: hizuke-cli [-n] [-v] [-k]", 0), 0u);
    const auto usage = CliIn(locale.environment, {"--keep-going", "long-to-short"});
    EXPECT_EQ(usage.ExitCode, 2);
    EXPECT_EQ(usage.Err,
              "hizuke-cli: --keep-going goes with short-to-long only\n"
              "Try 'hizuke-cli --help'.\n");
    if (!first) first = help;
    EXPECT_EQ(help.Out, first->Out);
  }
}

// A right-to-left override (U+202E) in a name or a tag value would turn the rest of the line
// around on the terminal, the Japanese message too: every line shows it escaped, in every
// language, as its bytes.
TEST(CliLanguageTest, FormatCharactersInNamesAndValuesAreEscaped) {
  const std::string override = "\xE2\x80\xAE";  // U+202E
  const std::string shown = "\\xE2\\x80\\xAE";
  TempFolder folder;
  folder.WriteFile("a" + override + "b.jpg", "TimeDate:0\r");
  folder.WriteFile("c" + override + ".jpg", "TimeDate:12" + override + "34\r");
  const std::string named = "hizuke-cli: " + folder.PathOf("c") + shown + ".jpg: ";
  for (const auto& [environment, message] :
       {std::pair{Names{"LC_ALL=ja_JP.UTF-8"}, "'12" + shown + "34' は整数ではありません."},
        std::pair{Names{"LC_ALL=en_US.UTF-8"}, "'12" + shown + "34' is not a whole number."},
        std::pair{Names{"LC_ALL=C"}, "'12" + shown + "34' is not a whole number."}}) {
    SCOPED_TRACE(environment[0]);
    const auto plan = CliIn(environment, {"-n", "-k", "short-to-long", folder.Path()});
    EXPECT_EQ(plan.ExitCode, 1);
    EXPECT_EQ(plan.Out.find(override), std::string::npos) << plan.Out;
    EXPECT_NE(plan.Out.find("a" + shown + "b.jpg -> 1970-01-01 00;00 a" + shown + "b.jpg\n"),
              std::string::npos)
        << plan.Out;
    EXPECT_EQ(plan.Err, named + message + "\n");
  }
}

}  // namespace
}  // namespace hizuke
