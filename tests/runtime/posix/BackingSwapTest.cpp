// SPDX-License-Identifier: MIT
// A pass-through FUSE file system (bindfs) answers every call on the run's descriptor by the
// folder's path on its own side. Another folder swapped in there, with the same names, would
// have the run date that folder's pictures: the run stops at its next call instead, having
// touched at most one entry of the other folder, names the folder and exits 1, also when told
// to go on past the files that fail (-k): the folder is not a file.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/DatedName.h"
#include "engine/RenameRun.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/Mounts.h"
#include "tests/support/PosixSeams.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

constexpr int kPictures = 3000;
constexpr int kSwapAfter = 200;

// The folder's dated names, as the folder itself holds them.
int DatedNamesIn(const std::string& folder) {
  int dated = 0;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* entry = dir == nullptr ? nullptr : readdir(dir)) {
    if (IsDatedName(entry->d_name)) ++dated;
  }
  if (dir != nullptr) closedir(dir);
  return dated;
}

// The files the folder holds, each counted once however many names it has.
int DistinctFilesIn(const std::string& folder) {
  std::set<ino_t> files;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* entry = dir == nullptr ? nullptr : readdir(dir)) {
    if (entry->d_type == DT_REG) files.insert(entry->d_ino);
  }
  if (dir != nullptr) closedir(dir);
  return static_cast<int>(files.size());
}

TEST(BackingSideSwapTest, ARunStopsBeforeItTouchesTheFolderSwappedIn) {
  const test::TestMount bindfs(test::FileSystemKind::Bindfs);
  if (!bindfs.Mounted()) GTEST_SKIP() << bindfs.WhyNot();
  const std::string backing = bindfs.BackingPath();
  for (const std::string side : {"run", "other"}) {
    ASSERT_EQ(mkdir((backing + "/" + side).c_str(), 0755), 0);
    for (int i = 0; i < kPictures; ++i) {
      std::ofstream(backing + "/" + side + "/" + test::NumberedName("p", i, ".jpg"),
                    std::ios::binary)
          << "TimeDate:946720800\r " << side << " " << i;
    }
  }
  // Once the run has dated some of its own pictures, its folder and the other change places
  // on the backing side, where the kernel does not see it.
  std::atomic<bool> swapped{false};
  std::thread swapper([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (DatedNamesIn(backing + "/run") < kSwapAfter && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    swapped = renameat2(AT_FDCWD, (backing + "/run").c_str(), AT_FDCWD,
                        (backing + "/other").c_str(), RENAME_EXCHANGE) == 0;
  });
  const std::string folder = bindfs.Path() + "/run";
  const auto run = test::RunProgram({HIZUKE_CLI_PATH, "-k", "short-to-long", folder}, "/",
                                    {60, 0, {"TZ=JST-9", test::EnglishEnvironment}});
  swapper.join();
  ASSERT_TRUE(swapped);
  ASSERT_FALSE(run.TimedOut);
  // The run's own pictures are at "other" now, the other folder's at "run".
  const int otherDated = DatedNamesIn(backing + "/run");
  const int ownDated = DatedNamesIn(backing + "/other");
  std::printf("  dated before the swap was seen: %d of the run's own, %d of the other folder\n",
              ownDated, otherDated);
  EXPECT_LE(otherDated, 1);
  EXPECT_GE(ownDated, kSwapAfter);
  EXPECT_LT(ownDated + otherDated, kPictures) << "the run went to its end";
  EXPECT_EQ(run.ExitCode, 1);
  // No picture of either folder is lost, nor made two.
  EXPECT_EQ(DistinctFilesIn(backing + "/run"), kPictures);
  EXPECT_EQ(DistinctFilesIn(backing + "/other"), kPictures);
  EXPECT_EQ(run.Err, "hizuke-cli: " + folder + ": Folder " + folder +
                         " was replaced by another folder while the run worked in it.\n");
  // Every rename it counts was made, in one folder or the other, and the one on its way when
  // the swap came may have been made too; the rest is not reached.
  int renamed = -1;
  int notReached = -1;
  ASSERT_EQ(std::sscanf(run.Out.c_str(), "3000 selected, %d renamed, 0 kept, 1 stopped the run",
                        &renamed),
            1)
      << run.Out;
  const std::size_t rest = run.Out.find(", 1 stopped the run, ");
  ASSERT_NE(rest, std::string::npos) << run.Out;
  ASSERT_EQ(std::sscanf(run.Out.c_str() + rest, ", 1 stopped the run, %d", &notReached), 1);
  EXPECT_EQ(run.Out, "3000 selected, " + std::to_string(renamed) +
                         " renamed, 0 kept, 1 stopped the run, " + std::to_string(notReached) +
                         " not reached\n");
  EXPECT_GE(ownDated + otherDated, renamed);
  EXPECT_LE(ownDated + otherDated, renamed + 1);
  EXPECT_EQ(renamed + 1 + notReached, kPictures);
}

// Swapped between two files, by the host's step, so that the next call is known: the read of
// the next file stops the run before it opens anything of the other folder, whose pictures
// all hold a tag that would stop the run with an error of its own.
TEST(BackingSideSwapTest, TheReadAfterTheSwapIsTheFolderError) {
  const test::TestMount bindfs(test::FileSystemKind::Bindfs);
  if (!bindfs.Mounted()) GTEST_SKIP() << bindfs.WhyNot();
  const std::string backing = bindfs.BackingPath();
  for (const std::string side : {"run", "other"}) {
    ASSERT_EQ(mkdir((backing + "/" + side).c_str(), 0755), 0);
    for (int i = 0; i < 30; ++i) {
      std::ofstream(backing + "/" + side + "/" + test::NumberedName("p", i, ".jpg"))
          << (side == "run" ? "TimeDate:946720800\r" : "TimeDate:OTHER\r");
    }
  }
  struct SwappingHost final : test::RecordingHost {
    SwappingHost(const std::string& folder, std::string backing)
        : RecordingHost(folder), backing_(std::move(backing)) {}
    void StepProgress(const FileOutcome& outcome) override {
      RecordingHost::StepProgress(outcome);
      if (Outcomes.size() == 10) {
        Swapped = renameat2(AT_FDCWD, (backing_ + "/run").c_str(), AT_FDCWD,
                            (backing_ + "/other").c_str(), RENAME_EXCHANGE) == 0;
      }
    }
    std::string backing_;
    bool Swapped = false;
  } host(bindfs.Path() + "/run", backing);
  EXPECT_THROW(RunShortToLong(RunTime::Default(), host), EFolderChanged);
  ASSERT_TRUE(host.Swapped);
  EXPECT_EQ(host.Outcomes.size(), 10u);
  EXPECT_EQ(DatedNamesIn(backing + "/run"), 0);
  EXPECT_EQ(DatedNamesIn(backing + "/other"), 10);
}

// The backing folder whose two folders the read below swaps.
std::string swapBacking;

// A read of a file opened before its folder was swapped on the backing side: the swap, then
// the failure such a read may meet.
ssize_t SwapThenFail(int, void*, std::size_t) {
  renameat2(AT_FDCWD, (swapBacking + "/run").c_str(), AT_FDCWD, (swapBacking + "/other").c_str(),
            RENAME_EXCHANGE);
  errno = EIO;
  return -1;
}

// The read error of a file whose folder was swapped while it was read is the folder's error:
// the run stops there, under -k too, rather than going on to the other folder's files.
TEST(BackingSideSwapTest, AReadThatFailsAfterASwapIsTheFolderError) {
  const test::TestMount bindfs(test::FileSystemKind::Bindfs);
  if (!bindfs.Mounted()) GTEST_SKIP() << bindfs.WhyNot();
  swapBacking = bindfs.BackingPath();
  for (const std::string side : {"run", "other"}) {
    ASSERT_EQ(mkdir((swapBacking + "/" + side).c_str(), 0755), 0);
    std::ofstream(swapBacking + "/" + side + "/p.jpg") << "TimeDate:946720800\r";
  }
  const OpenedFolder folder =
      test::PosixSeams::OpenFolderReadingWith(bindfs.Path() + "/run/", &SwapThenFail);
  ASSERT_TRUE(folder);
  EXPECT_THROW(RenameShortToLong(*folder, "p.jpg", {}), EFolderChanged);
  EXPECT_EQ(DatedNamesIn(swapBacking + "/run") + DatedNamesIn(swapBacking + "/other"), 0);
}

}  // namespace
}  // namespace hizuke
