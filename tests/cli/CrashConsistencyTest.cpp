// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/support/KilledRuns.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

TEST(CrashConsistencyTest, KilledRunsLoseNothing) {
  // Fixed at nine hours ahead of UTC, without summer time, whatever the machine's own zone.
  const test::ScopedTimeZone zone("JST-9");
  const test::TempFolder folder;
  test::PictureFolder pictures(folder.Path(), HIZUKE_CLI_PATH, 300, 10'000, 50'000, 10, 1234);
  std::string why;
  ASSERT_TRUE(pictures.LearnDatedNames(why)) << why;

  const test::KillFigures figures = pictures.KillRuns(60, 99);
  EXPECT_TRUE(figures.Worst.Sound()) << figures.Worst.FirstFault;
  // Without this floor the check above could pass on runs that were hardly ever killed.
  EXPECT_GE(figures.Landed, 50);
  RecordProperty("kills", figures.Landed);
  std::printf("kills landed: %d (%d left the folder half done), lost: %d, duplicated: %d\n",
              figures.Landed, figures.HalfDone, figures.Worst.Lost, figures.Worst.Duplicated);
}

}  // namespace
}  // namespace hizuke
