// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "engine/DatedName.h"
#include "engine/RenameRun.h"
#include "platform/runtime/posix/PosixParts.h"
#include "tests/support/Opened.h"
#include "tests/support/PosixSeams.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using posix::RenameMethod;
using test::LocalTime;
using test::NumberedName;
using test::Opened;
using test::RecordingHost;
using test::ScopedTimeZone;
using test::TempFolder;
using Names = std::vector<std::string>;

constexpr RenameMethod kMethods[] = {RenameMethod::NoReplace, RenameMethod::LinkUnlink,
                                     RenameMethod::CheckedRename};

struct stat StatOf(const TempFolder& folder, const std::string& name) {
  struct stat status {};
  EXPECT_EQ(lstat(folder.PathOf(name).c_str(), &status), 0) << name;
  return status;
}

// Each test takes its file system's method afresh.
class RenameMethodTest : public testing::Test {
 protected:
  void SetUp() override { test::PosixSeams::ForgetRenameMethods(); }
  void TearDown() override {
    test::PosixSeams::SetBetweenLinkAndUnlink(nullptr);
    test::PosixSeams::SetUnlinkFault(nullptr);
    test::PosixSeams::ForgetRenameMethods();
  }

  RenameResult Rename(const std::string& from, const std::string& to) {
    return Opened(folder_.Path())->RenameFile(from, to);
  }

  TempFolder folder_;
};

TEST_F(RenameMethodTest, NoMethodNeverReplacesAnotherFile) {
  for (const RenameMethod method : kMethods) {
    SCOPED_TRACE(posix::RenameMethodText(method));
    const TempFolder folder;
    folder.WriteFile("a.jpg", "A");
    folder.WriteFile("b.jpg", "B");
    folder.MakeSymlink("link.jpg", "a.jpg");  // leads to the source, but is an entry of its own
    folder.MakeSymlink("dangling.jpg", "nowhere");  // leads nowhere, and is an entry all the same
    folder.MakeFolder("d.jpg");
    test::PosixSeams::RememberRenameMethod(folder.Path(), method);
    const auto held = Opened(folder.Path());
    for (const char* taken : {"b.jpg", "link.jpg", "dangling.jpg", "d.jpg"}) {
      EXPECT_EQ(held->RenameFile("a.jpg", taken).Refused, Refusal::NameTaken) << taken;
    }
    EXPECT_FALSE(held->RenameFile("a.jpg", "a.jpg"));
    EXPECT_EQ(folder.Names(), (Names{"a.jpg", "b.jpg", "d.jpg", "dangling.jpg", "link.jpg"}));
    EXPECT_EQ(folder.ReadFile("a.jpg"), "A");
    EXPECT_EQ(folder.ReadFile("b.jpg"), "B");
    EXPECT_TRUE(held->RenameFile("a.jpg", "c.jpg"));
    EXPECT_TRUE(held->RenameFile("d.jpg", "e.jpg"));
    EXPECT_EQ(folder.Names(), (Names{"b.jpg", "c.jpg", "dangling.jpg", "e.jpg", "link.jpg"}));
    EXPECT_EQ(folder.ReadFile("c.jpg"), "A");
    // Each works here, and a method known is the one used: none is chosen again.
    EXPECT_EQ(test::PosixSeams::RenameMethodOf(folder.Path()), method);
    test::PosixSeams::ForgetRenameMethods();
  }
}

// The link+unlink method on its own, as the rename falls back to it: a taken name is
// refused, and a folder, which cannot be hard-linked, is left where it was.
TEST_F(RenameMethodTest, TheLinkMethodAloneNeverReplacesEither) {
  folder_.WriteFile("a.jpg", "A");
  folder_.WriteFile("b.jpg", "B");
  folder_.MakeFolder("d.jpg");
  const int fd = open(folder_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const auto byLink = [fd](const char* from, const char* to) {
    return posix::RenameWith(RenameMethod::LinkUnlink, fd, from, to);
  };
  EXPECT_EQ(byLink("a.jpg", "b.jpg"), EEXIST);
  EXPECT_EQ(folder_.ReadFile("b.jpg"), "B");
  EXPECT_EQ(byLink("a.jpg", "c.jpg"), 0);
  EXPECT_NE(byLink("d.jpg", "e.jpg"), 0);
  close(fd);
  EXPECT_EQ(folder_.Names(), (Names{"b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(folder_.ReadFile("c.jpg"), "A");
}

TEST_F(RenameMethodTest, ATakenNameHoldingTheSameFileFinishesTheRename) {
  for (const RenameMethod method : kMethods) {
    SCOPED_TRACE(posix::RenameMethodText(method));
    const TempFolder folder;
    folder.WriteFile("a.jpg", "A");
    ASSERT_EQ(link(folder.PathOf("a.jpg").c_str(), folder.PathOf("new.jpg").c_str()), 0);
    test::PosixSeams::RememberRenameMethod(folder.Path(), method);
    EXPECT_TRUE(Opened(folder.Path())->RenameFile("a.jpg", "new.jpg"));
    EXPECT_EQ(folder.Names(), Names{"new.jpg"});
    EXPECT_EQ(folder.ReadFile("new.jpg"), "A");
    test::PosixSeams::ForgetRenameMethods();
  }
}

// A second link of the source in another folder makes it a file of two links, as the one
// that a rename cut in two leaves; the taken name is another file all the same.
TEST_F(RenameMethodTest, ATakenNameOfAnotherFileStaysWhenTheSourceHasALinkElsewhere) {
  for (const RenameMethod method : kMethods) {
    SCOPED_TRACE(posix::RenameMethodText(method));
    const TempFolder base;
    base.MakeFolder("run");
    base.MakeFolder("backup");
    base.WriteFile("run/a.jpg", "A");
    base.WriteFile("run/b.jpg", "B");
    ASSERT_EQ(link(base.PathOf("run/a.jpg").c_str(), base.PathOf("backup/a.jpg").c_str()), 0);
    test::PosixSeams::RememberRenameMethod(base.PathOf("run"), method);
    const RenameResult result = Opened(base.PathOf("run"))->RenameFile("a.jpg", "b.jpg");
    EXPECT_FALSE(result.Renamed());
    EXPECT_EQ(result.Refused, Refusal::NameTaken);
    EXPECT_EQ(base.ReadFile("run/a.jpg"), "A");
    EXPECT_EQ(base.ReadFile("run/b.jpg"), "B");
    EXPECT_EQ(StatOf(base, "run/a.jpg").st_nlink, nlink_t{2});
    test::PosixSeams::ForgetRenameMethods();
  }
}

TEST_F(RenameMethodTest, ANameIsNeverRenamedToItself) {
  // With a second link elsewhere, "the same file" holds for a name and itself: it must not
  // cost the file that name.
  folder_.WriteFile("a.jpg", "A");
  ASSERT_EQ(link(folder_.PathOf("a.jpg").c_str(), folder_.PathOf("other").c_str()), 0);
  EXPECT_FALSE(Rename("a.jpg", "a.jpg"));
  EXPECT_FALSE(Rename("a.jpg", "."));
  EXPECT_FALSE(Rename("..", "x.jpg"));
  EXPECT_EQ(folder_.Names(), (Names{"a.jpg", "other"}));
}

// A name is one entry's name alone: no call of the folder reaches through "/" into a
// subfolder, or through ".." to the folder above.
TEST_F(RenameMethodTest, NoCallTakesAPathForAName) {
  folder_.MakeFolder("sub");
  folder_.WriteFile("sub/a.jpg", "A");
  const auto held = Opened(folder_.Path());
  for (const char* path : {"sub/a.jpg", "..", "../x.jpg"}) {
    EXPECT_EQ(held->RenameFile(path, "x.jpg").Refused, Refusal::NotUsable) << path;
    EXPECT_EQ(held->RenameFile("sub", path).Refused, Refusal::NotUsable) << path;
    EXPECT_FALSE(held->Questions().EntryExists(path)) << path;
    EXPECT_FALSE(held->LastWriteDosTime(path)) << path;
    EXPECT_EQ(held->Questions().RenameRefusalFor(path, "x.jpg", {}), Refusal::NotUsable) << path;
  }
  EXPECT_EQ(folder_.Names(), Names{"sub"});
  EXPECT_EQ(folder_.ReadFile("sub/a.jpg"), "A");
}

TEST_F(RenameMethodTest, AFirstRenameChoosesTheMethodATakenNameDoesNot) {
  folder_.WriteFile("a.jpg", "A");
  folder_.WriteFile("b.jpg", "B");
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(folder_.Path()), std::nullopt);
  EXPECT_EQ(Rename("a.jpg", "b.jpg").Refused, Refusal::NameTaken);
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(folder_.Path()), std::nullopt);
  EXPECT_TRUE(Rename("a.jpg", "c.jpg"));
  // The test folder is on a local file system, which has the flag.
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(folder_.Path()), RenameMethod::NoReplace);
  EXPECT_STREQ(Opened(folder_.Path())->Questions().RenameMethod(), "renameat2 RENAME_NOREPLACE");
}

TEST_F(RenameMethodTest, FolderEntriesAreRenamedWhereOnlyFilesCanBeLinked) {
  folder_.MakeFolder("d.jpg");
  folder_.MakeFolder("taken.jpg");
  test::PosixSeams::RememberRenameMethod(folder_.Path(), RenameMethod::LinkUnlink);
  EXPECT_FALSE(Rename("d.jpg", "taken.jpg"));
  EXPECT_TRUE(Rename("d.jpg", "e.jpg"));
  EXPECT_EQ(folder_.Names(), (Names{"e.jpg", "taken.jpg"}));
  // A folder is no sign of a file system without links.
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(folder_.Path()), RenameMethod::LinkUnlink);
}

// The old name cannot be removed once the new one is linked (a permission, a device that
// fails): the new name is taken back, and the file keeps its old one, its only name again.
// The errno is the refusal's: a bare EPERM, in which nothing else is seen, is a permission.
TEST_F(RenameMethodTest, AnUnlinkThatFailsAfterTheLinkTakesTheNewNameBack) {
  folder_.WriteFile("a.jpg", "A");
  test::PosixSeams::RememberRenameMethod(folder_.Path(), RenameMethod::LinkUnlink);
  static int error = 0;
  for (const auto& [errno_, refusal] :
       {std::pair{EIO, Refusal::DeviceError}, std::pair{EPERM, Refusal::Permission}}) {
    error = errno_;
    test::PosixSeams::SetUnlinkFault([] { return error; });
    const RenameResult result = Rename("a.jpg", "new.jpg");
    test::PosixSeams::SetUnlinkFault(nullptr);
    EXPECT_FALSE(result.Renamed());
    EXPECT_EQ(result.Refused, refusal) << errno_;
    EXPECT_EQ(folder_.Names(), Names{"a.jpg"});
    EXPECT_EQ(folder_.ReadFile("a.jpg"), "A");
    EXPECT_EQ(StatOf(folder_, "a.jpg").st_nlink, nlink_t{1});
  }
}

// Two runs on one file, the second between the first's link and its unlink, as two programs
// without the run lock (on two machines sharing a folder) can meet: the second finds both
// names on one file and finishes the rename; the first then finds its old name gone. The
// file keeps its new name, and exactly one of them counts the rename.
class MeetingRuns : public RenameMethodTest {
 protected:
  static bool OtherRunRenamesMeanwhile() {
    test::PosixSeams::SetBetweenLinkAndUnlink(nullptr);
    otherResult_ = Opened(otherFolder_)->RenameFile("a.jpg", "new.jpg");
    return true;
  }
  static inline std::string otherFolder_;
  static inline RenameResult otherResult_;
};

TEST_F(MeetingRuns, AnOldNameGoneAfterTheLinkLeavesTheNewOne) {
  folder_.WriteFile("a.jpg", "A");
  test::PosixSeams::RememberRenameMethod(folder_.Path(), RenameMethod::LinkUnlink);
  otherFolder_ = folder_.Path();
  test::PosixSeams::SetBetweenLinkAndUnlink(&OtherRunRenamesMeanwhile);
  const RenameResult first = Rename("a.jpg", "new.jpg");
  EXPECT_TRUE(otherResult_.Renamed()) << otherResult_.Refused;
  EXPECT_FALSE(first.Renamed());
  EXPECT_EQ(first.Refused, Refusal::NoSuchFile);
  EXPECT_EQ(folder_.Names(), Names{"new.jpg"});
  EXPECT_EQ(folder_.ReadFile("new.jpg"), "A");
}

// A run stopped between the link and the unlink of one file, as a kill there would leave it,
// and the runs after it.
class InterruptedLinkTest : public RenameMethodTest {
 protected:
  void SetUp() override {
    RenameMethodTest::SetUp();
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = NumberedName("P", i, ".JPG");
      folder_.WriteFile(name, "picture " + std::to_string(i));
      folder_.SetLastWrite(name, LocalTime(2001, 2, 3, 4, 5 + i, 6));
    }
    test::PosixSeams::RememberRenameMethod(folder_.Path(), RenameMethod::LinkUnlink);
  }

  static bool StopAtTheSecond() { return ++linksMade_ != 2; }

  void RunStoppedAtTheSecondFile() {
    linksMade_ = 0;
    test::PosixSeams::SetBetweenLinkAndUnlink(&StopAtTheSecond);
    RecordingHost host(folder_.Path());
    RunShortToLong(RunTime::Default(), host);
    test::PosixSeams::SetBetweenLinkAndUnlink(nullptr);
    ASSERT_EQ(host.Outcomes.size(), std::size_t{kFiles});
    stopped_ = host.Outcomes[1];
    ASSERT_FALSE(stopped_.Renamed());
    // Both names on one file: the state that no later step could undo before.
    const struct stat oldName = StatOf(folder_, stopped_.OldName);
    const struct stat newName = StatOf(folder_, stopped_.NewName);
    ASSERT_EQ(oldName.st_ino, newName.st_ino);
    ASSERT_EQ(folder_.Names().size(), std::size_t{kFiles + 1});
  }

  // Every picture once, all under the one kind of name, with its bytes.
  void ExpectEachOnce(bool dated) {
    const Names names = folder_.Names();
    ASSERT_EQ(names.size(), std::size_t{kFiles});
    std::map<std::string, int> seen;
    for (const std::string& name : names) {
      ASSERT_EQ(IsDatedName(name), dated) << name;
      const std::string shortName = dated ? ShortNameOf(name) : name;
      EXPECT_EQ(++seen[shortName], 1);
      EXPECT_EQ(StatOf(folder_, name).st_nlink, nlink_t{1}) << name;
      const std::string number = shortName.substr(1, shortName.size() - 5);
      EXPECT_EQ(folder_.ReadFile(name), "picture " + number) << name;
    }
  }

  static constexpr int kFiles = 4;
  static inline int linksMade_ = 0;
  const ScopedTimeZone zone_{"JST-9"};
  FileOutcome stopped_;
};

TEST_F(InterruptedLinkTest, TheNextRunFinishesIt) {
  RunStoppedAtTheSecondFile();
  if (HasFatalFailure()) return;
  RecordingHost host(folder_.Path());
  RunShortToLong(RunTime::Default(), host);
  ASSERT_EQ(host.Outcomes.size(), std::size_t{1});
  EXPECT_EQ(host.Outcomes[0].OldName, stopped_.OldName);
  EXPECT_EQ(host.Outcomes[0].NewName, stopped_.NewName);
  EXPECT_TRUE(host.Outcomes[0].Renamed());
  ExpectEachOnce(true);
}

TEST_F(InterruptedLinkTest, ARunTheOtherWayFinishesItToo) {
  RunStoppedAtTheSecondFile();
  if (HasFatalFailure()) return;
  RecordingHost host(folder_.Path());
  RunLongToShort(RunTime::Default(), host);
  ASSERT_EQ(host.Outcomes.size(), std::size_t{kFiles - 1 + 1});
  for (const FileOutcome& outcome : host.Outcomes)
    EXPECT_TRUE(outcome.Renamed()) << outcome.OldName;
  ExpectEachOnce(false);
}

}  // namespace
}  // namespace hizuke
