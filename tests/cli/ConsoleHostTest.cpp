// SPDX-License-Identifier: MIT
// What the command line's host makes of the outcomes of groups: the counts, the notes, and
// whether all went well.
#include "cli/ConsoleHost.h"

#include <gtest/gtest.h>

#include "tests/support/TestLanguage.h"

namespace hizuke::cli {
namespace {

FileOutcome Renamed(const std::string& picture, std::vector<CompanionMove> companions) {
  FileOutcome outcome{picture, "2000-01-01 10;00 " + picture, std::nullopt, std::nullopt};
  outcome.Companions = std::move(companions);
  return outcome;
}

class ConsoleHostTest : public testing::Test {
 protected:
  const test::MessagesIn english_{test::EnglishLocale};
  Console console_;
  ConsoleHost host_{"/p", "/p/", {}, console_};
};

TEST_F(ConsoleHostTest, CompanionsAreCountedInTheSummary) {
  host_.BeginRun();
  host_.BeginProgress(2);
  host_.StepProgress(Renamed("a.jpg", {{"a.ARW", "2000-01-01 10;00 a.ARW"}}));
  EXPECT_EQ(host_.Summary(), "1 selected, 1 renamed with 1 companion, 0 kept");
  host_.StepProgress(
      Renamed("b.jpg", {{"b.ARW", "2000-01-01 10;00 b.ARW"}, {"b.xmp", "2000-01-01 10;00 b.xmp"}}));
  EXPECT_EQ(host_.Summary(), "2 selected, 2 renamed with 3 companions, 0 kept");
  EXPECT_TRUE(host_.AllWentWell());
}

// A companion apart from its picture is told whatever the options, and the command does not
// end well; a file two pictures could have is told once, however many pictures name it.
TEST_F(ConsoleHostTest, ACompanionApartFromItsPictureIsAFailure) {
  host_.BeginRun();
  host_.BeginProgress(2);
  FileOutcome kept{"a.jpg", "2000-01-01 10;00 a.jpg", Refusal::Permission, std::nullopt};
  kept.Apart.push_back({"2000-01-01 10;00 a.ARW", "a.ARW", Refusal::InUse});
  kept.Ambiguous = {"a.xmp"};
  FileOutcome other = Renamed("a.jpeg", {});
  other.Ambiguous = {"a.xmp"};
  testing::internal::CaptureStderr();
  host_.StepProgress(kept);
  host_.StepProgress(other);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "hizuke-cli: a.xmp: left alone (it could go with more than one picture)\n"
            "hizuke-cli: 2000-01-01 10;00 a.ARW is apart from its picture a.jpg: it could not be "
            "renamed to a.ARW (in use)\n");
  EXPECT_FALSE(host_.AllWentWell());
}

}  // namespace
}  // namespace hizuke::cli
