// SPDX-License-Identifier: MIT
// A run whose folder is swapped for another while it works, as a hostile or careless
// program may do: the run goes on in its own folder, and nothing of the other is touched.
// Linux lets the folder's path be exchanged with a link to the other folder; Windows refuses
// to move the folder while the run holds it. Built in both trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/DatedName.h"
#include "engine/RenameRun.h"
#include "tests/support/PrintRefusal.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#endif

namespace hizuke {
namespace {

namespace fs = std::filesystem;
using test::NumberedName;
using test::TempFolder;
using Contents = std::map<std::string, std::string>;

constexpr int kPictures = 40;
constexpr std::size_t kSwapAfter = 10;

// Every file of a folder (names and bytes are ASCII here), by name.
Contents ContentsOf(const fs::path& folder) {
  Contents contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::ostringstream bytes;
    bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    contents[entry.path().filename().string()] = bytes.str();
  }
  return contents;
}

// Swaps the run's folder away once the run has renamed some of its files: on Linux its path
// is exchanged with a link to the other folder; Windows is asked to move it aside.
class SwappingHost final : public test::RecordingHost {
 public:
  explicit SwappingHost(const fs::path& base)
      : RecordingHost((base / "run").string()), base_(base) {}
  void StepProgress(const FileOutcome& outcome) override {
    RecordingHost::StepProgress(outcome);
    if (Outcomes.size() == kSwapAfter) Swapped = SwapAway();
  }
  bool Swapped = false;

 private:
  bool SwapAway() const {
    const std::string run = (base_ / "run").string();
#ifdef _WIN32
    return MoveFileA(run.c_str(), (base_ / "aside").string().c_str()) != 0;
#else
    return renameat2(AT_FDCWD, run.c_str(), AT_FDCWD, (base_ / "link").string().c_str(),
                     RENAME_EXCHANGE) == 0;
#endif
  }
  fs::path base_;
};

TEST(SwappedFolderTest, ARunStaysInItsOwnFolder) {
  const TempFolder temp;
  const fs::path base(temp.Path());
  Contents before;
  for (const char* side : {"run", "other"}) {
    fs::create_directory(base / side);
    for (int i = 0; i < kPictures; ++i) {
      const std::string name = NumberedName("p", i, ".jpg");
      std::ofstream(base / side / name, std::ios::binary)
          << "TimeDate:946720800\r " << side << " " << i;
      if (side == std::string("run"))
        before[name] = "TimeDate:946720800\r run " + std::to_string(i);
    }
  }
  const Contents other = ContentsOf(base / "other");
#ifndef _WIN32
  fs::create_directory_symlink("other", base / "link");
#endif

  SwappingHost host(base);
  RunShortToLong(RunTime::Default(), host);

#ifdef _WIN32
  EXPECT_FALSE(host.Swapped) << "the run's folder was moved while the run held it";
#else
  EXPECT_TRUE(host.Swapped);
#endif
  // The run's own folder is at "link" once swapped: the other folder's files are as they were.
  const fs::path runNow = base / (host.Swapped ? "link" : "run");
  EXPECT_EQ(ContentsOf(base / "other"), other);
  ASSERT_EQ(host.Outcomes.size(), std::size_t{kPictures});
  Contents expected;
  for (const FileOutcome& outcome : host.Outcomes) {
    EXPECT_TRUE(outcome.Renamed()) << outcome.OldName << ": " << outcome.Refused;
    expected[outcome.NewName] = before.at(outcome.OldName);
  }
  EXPECT_EQ(ContentsOf(runNow), expected);
}

}  // namespace
}  // namespace hizuke
