// SPDX-License-Identifier: MIT
// A run of pictures with companions stopped at every rename, and between the link and the
// unlink of every rename, as a kill there would leave it; then the same run once more. Every
// picture must end with all its companions under one kind of name, each file once, with its
// bytes.
#include <gtest/gtest.h>

#include <map>

#include "engine/RenameRun.h"
#include "tests/support/CompanionFolders.h"
#include "tests/support/PosixSeams.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::Contents;
using test::PosixSeams;
using test::RecordingHost;
using test::TempFolder;
using test::WithCompanions;

using Names = std::vector<std::string>;

// The groups: pictures with no companion, one, and three of both sidecar kinds; and a file
// of no picture's.
const Names kPictures = {"DSC0001.JPG", "DSC0002.JPG", "photo.jpeg", "IMG_0004.JPG"};
const Names kCompanions = {"DSC0001.ARW", "DSC0001.xmp",  "DSC0001.JPG.xmp",
                           "DSC0002.ARW", "IMG_0004.THM", "IMG_0004.WAV"};

// Where a kill stops the program: the exception leaves the run at once, as the process would.
struct Killed {};

class KilledAfter final : public RunTimeWrapper {
 public:
  explicit KilledAfter(int renames) : RunTimeWrapper(RunTime::Default()), left_(renames) {}
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return OpenWrapped<Counting>(runFolder, left_);
  }

 private:
  class Counting final : public FolderWrapper {
   public:
    Counting(std::unique_ptr<Folder> real, int& left)
        : FolderWrapper(std::move(real)), left_(left) {}
    RenameResult RenameFile(const std::string& from, const std::string& to) override {
      if (left_-- == 0) throw Killed{};
      return FolderWrapper::RenameFile(from, to);
    }

   private:
    int& left_;
  };
  int left_;
};

class CompanionKillTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : kPictures) folder_.WriteFile(name, test::kTagOf2000 + name);
    for (const std::string& name : kCompanions) folder_.WriteFile(name, name);
    folder_.WriteFile("notes.txt", "notes.txt");
    for (const std::string& name : folder_.Names()) {
      const bool stays = name == "notes.txt";
      shortForm_[name] = folder_.ReadFile(name);
      datedForm_[stays ? name : test::kDatedIn2000 + name] = shortForm_[name];
    }
  }
  void TearDown() override {
    PosixSeams::SetBetweenLinkAndUnlink(nullptr);
    PosixSeams::ForgetRenameMethods();
  }

  Contents Now() const { return test::ContentsOf(folder_); }

  // After a kill: each file once, under one of its two names (or, cut between link and
  // unlink, under both as one file, which Names() shows as two entries of the same bytes).
  void ExpectNothingLostOrDoubled(bool cutLink) const {
    std::map<std::string, int> seen;
    for (const auto& [name, bytes] : Now()) {
      const bool known = shortForm_.count(name) != 0 || datedForm_.count(name) != 0;
      EXPECT_TRUE(known) << "a stray entry " << name;
      ++seen[bytes];
    }
    for (const auto& [name, bytes] : shortForm_) {
      EXPECT_GE(seen[bytes], 1) << "lost " << name;
      EXPECT_LE(seen[bytes], cutLink ? 2 : 1) << "twice " << name;
    }
  }

  void Run(RunTime& runTime, bool dating) const {
    RecordingHost host(folder_.Path());
    if (dating) {
      RunShortToLong(runTime, host, WithCompanions());
    } else {
      RunLongToShort(runTime, host, WithCompanions());
    }
  }

  // Runs the command stopped by `stop` (which throws Killed), then once more to its end.
  template <class Stop>
  void KillAndFinish(bool dating, bool cutLink, Stop stop) {
    bool killed = false;
    try {
      stop();
    } catch (const Killed&) {
      killed = true;
    }
    PosixSeams::SetBetweenLinkAndUnlink(nullptr);
    ExpectNothingLostOrDoubled(cutLink);
    Run(RunTime::Default(), dating);
    EXPECT_EQ(Now(), dating ? datedForm_ : shortForm_);
    kills_ += killed ? 1 : 0;
  }

  TempFolder folder_;
  Contents shortForm_;
  Contents datedForm_;
  int kills_ = 0;
};

// Every rename of both runs in turn is the one the kill stops before.
TEST_F(CompanionKillTest, AKillBeforeAnyRenameIsFinishedByTheNextRun) {
  const int renames = static_cast<int>(kPictures.size() + kCompanions.size());
  for (const bool dating : {true, false}) {
    for (int k = 0; k <= renames; ++k) {
      SCOPED_TRACE((dating ? "short-to-long, killed before rename " : "long-to-short, before ") +
                   std::to_string(k));
      KillAndFinish(dating, false, [&] {
        KilledAfter runTime(k);
        Run(runTime, dating);
      });
      // Back to the start of the other run's sweep, by a whole run.
      if (k < renames) Run(RunTime::Default(), !dating);
    }
  }
  EXPECT_EQ(kills_, 2 * renames);
}

int linksLeft = 0;
bool KillBetweenLinkAndUnlink() {
  if (linksLeft-- == 0) throw Killed{};
  return true;
}

// Where renames are a link and an unlink, a kill between the two leaves a file under both of
// its names; the next run mends that, whether the file was a companion or the picture.
TEST_F(CompanionKillTest, AKillBetweenALinkAndItsUnlinkIsMendedByTheNextRun) {
  PosixSeams::RememberRenameMethod(folder_.Path(), PosixSeams::RenameMethod::LinkUnlink);
  const int renames = static_cast<int>(kPictures.size() + kCompanions.size());
  for (const bool dating : {true, false}) {
    for (int k = 0; k < renames; ++k) {
      SCOPED_TRACE((dating ? "short-to-long, cut at link " : "long-to-short, cut at link ") +
                   std::to_string(k));
      KillAndFinish(dating, true, [&] {
        linksLeft = k;
        PosixSeams::SetBetweenLinkAndUnlink(&KillBetweenLinkAndUnlink);
        Run(RunTime::Default(), dating);
      });
      if (k + 1 < renames) Run(RunTime::Default(), !dating);
    }
  }
  EXPECT_EQ(kills_, 2 * renames);
}

}  // namespace
}  // namespace hizuke
