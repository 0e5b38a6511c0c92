// SPDX-License-Identifier: MIT
// What the run-time layer promises on every OS, on real folders: the folder held for a run
// and its lock, the folder search, the rename that never replaces, the whole-file read and
// the last-write time. The same statements hold the Linux and the Windows layer; what exists
// on one OS alone is in that OS's own suite. Run with TZ=America/New_York (ctest sets it), a
// zone with summer time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/Wildcard.h"
#include "tests/support/Opened.h"
#include "tests/support/ReadWhole.h"
#include "tests/support/SearchOrder.h"
#include "tests/support/TempFolder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#endif

namespace hizuke {
namespace {

using test::NamesInSearchOrder;
using test::Opened;
using test::TempFolder;
using test::UtcTime;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;
using Names = std::vector<std::string>;

RunTime& System() { return RunTime::Default(); }

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

Names With(Names names, std::initializer_list<std::string> more) {
  names.insert(names.end(), more);
  return names;
}

Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Entries of every kind the OS has, named like pictures or nearly so.
class SearchContractTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("a.jpg", "a");
    folder_.WriteFile("U.JPG", "u");
    folder_.WriteFile("x.png", "no");
    folder_.WriteFile("x.jpeg", "no");
    folder_.WriteFile(".hidden.jpg", "h");
    folder_.MakeHidden(".hidden.jpg");
    folder_.MakeFolder("folder.jpg");
#ifndef _WIN32
    // Windows matches a longer extension by the name's short alias (X~1.JPG).
    folder_.WriteFile("x.jpgx", "no");
    folder_.MakeFifo("fifo.jpg");
    folder_.MakeSymlink("link.jpg", "a.jpg");
    folder_.MakeSymlink("dangling.jpg", "nowhere");
    folder_.MakeSocket("socket.jpg");
#endif
  }
  std::string Pattern() const { return folder_.PathOf("*.jpg"); }

  // The entries "*.jpg" finds that are neither hidden nor folders.
  static Names Plain() {
#ifdef _WIN32
    return {"a.jpg", "U.JPG"};
#else
    return {"a.jpg", "U.JPG", "fifo.jpg", "link.jpg", "dangling.jpg", "socket.jpg"};
#endif
  }

  TempFolder folder_;
};

TEST_F(SearchContractTest, FindsEveryKindOfEntryByFullNameWithoutRegardToCase) {
  EXPECT_THAT(NamesInSearchOrder(Pattern()),
              UnorderedElementsAreArray(With(Plain(), {".hidden.jpg", "folder.jpg"})));
  EXPECT_EQ(NamesInSearchOrder(*Opened(folder_.Path()), "*.jpg"), NamesInSearchOrder(Pattern()));
}

TEST_F(SearchContractTest, GivesTheDirectorysOwnOrder) {
  Names expected;
  for (const std::string& name : folder_.NamesInDirectoryOrder()) {
    if (MatchesMask(name, "*.jpg")) expected.push_back(name);
  }
  EXPECT_EQ(NamesInSearchOrder(Pattern()), expected);
  EXPECT_EQ(test::RunOrder(folder_), expected);
}

TEST_F(SearchContractTest, AttributeMaskLeavesOutHiddenEntriesAndFolders) {
  const auto held = Opened(folder_.Path());
  for (const auto& found :
       {NamesInSearchOrder(Pattern(), faArchive), NamesInSearchOrder(*held, "*.jpg", faArchive)}) {
    EXPECT_THAT(found, UnorderedElementsAreArray(Plain()));
  }
  EXPECT_THAT(NamesInSearchOrder(*held, "*.jpg", faArchive | faHidden),
              UnorderedElementsAreArray(With(Plain(), {".hidden.jpg"})));
  EXPECT_THAT(NamesInSearchOrder(*held, "*.jpg", faArchive | faDirectory),
              UnorderedElementsAreArray(With(Plain(), {"folder.jpg"})));
}

// A held folder's searches each start from its first entry, one after the other or side by
// side.
TEST_F(SearchContractTest, AHeldFolderIsSearchedAgainFromTheStart) {
  const auto held = Opened(folder_.Path());
  const Names first = NamesInSearchOrder(*held, "*.jpg");
  const auto halfway = held->FindFirst("*.jpg", faAnyFile);
  std::string name;
  ASSERT_TRUE(halfway->Next(name));
  EXPECT_EQ(NamesInSearchOrder(*held, "*.jpg"), first);
  EXPECT_EQ(NamesInSearchOrder(*held, "*.jpeg"), Names{"x.jpeg"});
}

TEST_F(SearchContractTest, AFolderThatCannotBeSearchedYieldsNothing) {
  const std::string delimiter(1, TempFolder::Delimiter);
  EXPECT_TRUE(NamesInSearchOrder(folder_.PathOf("missing") + delimiter + "*.jpg").empty());
  EXPECT_TRUE(NamesInSearchOrder(folder_.PathOf("a.jpg") + delimiter + "*.jpg").empty());
  EXPECT_TRUE(NamesInSearchOrder(folder_.PathOf("*.gif")).empty());
}

// A file to rename, and the entries whose names it must not take: a file, a folder and, on
// POSIX, a link that leads nowhere (an entry all the same).
class RenameContractTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("a.jpg", "A");
    folder_.WriteFile("b.jpg", "B");
    folder_.MakeFolder("d.jpg");
#ifndef _WIN32
    folder_.MakeSymlink("dangling.jpg", "nowhere");
#endif
    held_ = Opened(folder_.Path());
  }

  // Every entry but a.jpg.
  static Names Taken() {
#ifdef _WIN32
    return {"b.jpg", "d.jpg"};
#else
    return {"b.jpg", "d.jpg", "dangling.jpg"};
#endif
  }

  TempFolder folder_;
  std::unique_ptr<Folder> held_;
};

TEST_F(RenameContractTest, RenamesButNeverReplaces) {
  for (const std::string& taken : Taken()) EXPECT_FALSE(held_->RenameFile("a.jpg", taken)) << taken;
  EXPECT_FALSE(held_->RenameFile("gone.jpg", "new.jpg"));
  EXPECT_EQ(folder_.Names(), Sorted(With(Taken(), {"a.jpg"})));
  EXPECT_EQ(folder_.ReadFile("a.jpg"), "A");
  EXPECT_EQ(folder_.ReadFile("b.jpg"), "B");

  EXPECT_TRUE(held_->RenameFile("a.jpg", "c.jpg"));
  EXPECT_TRUE(held_->RenameFile("d.jpg", "e.jpg"));
  Names after = With(Taken(), {"c.jpg", "e.jpg"});
  after.erase(std::find(after.begin(), after.end(), "d.jpg"));
  EXPECT_EQ(folder_.Names(), Sorted(after));
  EXPECT_EQ(folder_.ReadFile("c.jpg"), "A");
}

// A refusal says why, in the same words on every OS; the refusals known beforehand agree
// with it, for what a plan says is there.
TEST_F(RenameContractTest, RefusalsSayWhy) {
  for (const std::string& taken : Taken()) {
    EXPECT_EQ(held_->RenameFile("a.jpg", taken).Refused, Refusal::NameTaken) << taken;
  }
  EXPECT_EQ(held_->RenameFile("gone.jpg", "new.jpg").Refused, Refusal::NoSuchFile);
  EXPECT_EQ(held_->Questions().RenameRefusalFor("a.jpg", "c.jpg", {}), std::nullopt);
  EXPECT_EQ(held_->Questions().RenameRefusalFor("a.jpg", "b.jpg", {.TargetTaken = true}),
            Refusal::NameTaken);
  EXPECT_EQ(held_->Questions().RenameRefusalFor("gone.jpg", "c.jpg", {}), Refusal::NoSuchFile);
  EXPECT_EQ(held_->Questions().RenameRefusalFor("gone.jpg", "c.jpg", {.SourceThere = false}),
            Refusal::NoSuchFile);
  // A name only planned so far has nothing on disk to look at, and nothing against it.
  EXPECT_EQ(held_->Questions().RenameRefusalFor("planned.jpg", "c.jpg", {.SourceOnDisk = false}),
            std::nullopt);
  const RenameResult done = held_->RenameFile("a.jpg", "c.jpg");
  EXPECT_TRUE(done.Renamed());
  EXPECT_EQ(done.Refused, std::nullopt);
}

// Each refusal has words of its own, the same on every OS: what the listing shows and the
// catalogues translate them by.
TEST(RefusalContractTest, EachRefusalHasItsOwnWords) {
  const std::pair<Refusal, std::string> words[] = {
      {Refusal::NameTaken, "name taken"},
      {Refusal::ReadOnly, "read-only file system"},
      {Refusal::Permission, "permission denied"},
      {Refusal::NoSuchFile, "no such file"},
      {Refusal::InUse, "in use"},
      {Refusal::NoSpace, "no space left"},
      {Refusal::Quota, "quota exceeded"},
      {Refusal::NotUsable, "name not usable here"},
      {Refusal::ReservedName, "reserved name"},
      {Refusal::NameTooLong, "name too long"},
      {Refusal::ImmutableFile, "immutable file"},
      {Refusal::AppendOnlyFile, "append-only file"},
      {Refusal::ImmutableFolder, "immutable folder"},
      {Refusal::AppendOnlyFolder, "append-only folder"},
      {Refusal::DeviceError, "device error"},
      {Refusal::NoSuchFolder, "no such folder"},
      {Refusal::Other, "refused by the system"},
  };
  for (const auto& [refusal, text] : words) EXPECT_EQ(RefusalText(refusal), text);
}

TEST(FolderContractTest, AFolderThatCannotBeOpenedSaysWhy) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "A");
  EXPECT_TRUE(System().OpenFolder(MakeRunFolder(folder.Path(), System())));
  const std::string delimiter(1, TempFolder::Delimiter);
  const OpenedFolder missing = System().OpenFolder(folder.PathOf("missing") + delimiter);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Why(), Refusal::NoSuchFile);
  EXPECT_FALSE(System().OpenFolder(folder.PathOf("a.jpg") + delimiter));
}

// The folder's path as it was given, for messages; every name is one entry of the folder.
TEST(FolderContractTest, ANameIsOneEntryOfTheFolderAndNothingElse) {
  TempFolder base;
  base.MakeFolder("run");
  base.MakeFolder("sub");
  base.WriteFile("outside.jpg", "outside");
  base.WriteFile(std::string("sub") + TempFolder::Delimiter + "inner.jpg", "inner");
  const auto held = Opened(base.PathOf("run"));
  EXPECT_EQ(held->Path(), base.PathOf("run") + TempFolder::Delimiter);
  const std::string delimiter(1, TempFolder::Delimiter);
  for (const std::string& name : Names{".." + delimiter + "outside.jpg", "..", ".", "",
                                       ".." + delimiter + "sub" + delimiter + "inner.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(held->Questions().EntryExists(name));
    EXPECT_EQ(held->LastWriteDosTime(name), std::nullopt);
    EXPECT_THROW(held->OpenSequential(name), EFOpenError);
    EXPECT_FALSE(held->RenameFile(name, "x.jpg"));
    EXPECT_FALSE(held->RenameFile("x.jpg", name));
  }
  EXPECT_EQ(base.ReadFile("outside.jpg"), "outside");
  EXPECT_TRUE(base.Exists(std::string("sub") + TempFolder::Delimiter + "inner.jpg"));
  EXPECT_TRUE(base.Exists("run"));
}

// Runs on one folder follow each other: while one holds its folder, another opening of it
// cannot take the lock; once the first is gone, it can.
TEST(FolderContractTest, OneRunAtATimeHoldsAFolder) {
  TempFolder folder;
  auto first = Opened(folder.Path());
  auto second = Opened(folder.Path());
  ASSERT_TRUE(first->TryLockForRun());
  EXPECT_FALSE(second->TryLockForRun());
  first.reset();
  EXPECT_TRUE(second->TryLockForRun());
  second->LockForRun();  // held already: no wait
}

// The folder's path made to lead to another folder while a run holds it: where the OS lets
// that be done at all, every call still reaches the held folder, and nothing of the other.
bool SwapFolders(const std::string& held, const std::string& other) {
#ifdef _WIN32
  // Windows keeps a held folder where it is: it cannot be moved away to make room.
  const std::string aside = held + "-aside";
  if (!MoveFileA(held.c_str(), aside.c_str())) return false;
  return MoveFileA(other.c_str(), held.c_str()) && MoveFileA(aside.c_str(), other.c_str());
#else
  return renameat2(AT_FDCWD, held.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
#endif
}

TEST(FolderContractTest, ASwappedFolderLeaksNothing) {
  TempFolder base;
  const std::string delimiter(1, TempFolder::Delimiter);
  for (const char* side : {"run", "other"}) {
    base.MakeFolder(side);
    base.WriteFile(side + delimiter + "a.jpg", std::string("TimeDate:0\r ") + side);
    base.WriteFile(side + delimiter + "b.jpg", side);
  }
  const auto held = Opened(base.PathOf("run"));
  ASSERT_TRUE(held->TryLockForRun());
  const bool swapped = SwapFolders(base.PathOf("run"), base.PathOf("other"));
#ifdef _WIN32
  EXPECT_FALSE(swapped) << "a held folder was moved";
#endif
  // Where the held folder now is: at "other" when the swap happened.
  const std::string heldNow = swapped ? "other" : "run";
  const std::string otherNow = swapped ? "run" : "other";
  EXPECT_EQ(test::ReadWholeFile(*held, "a.jpg"), "TimeDate:0\r run");
  EXPECT_TRUE(held->RenameFile("b.jpg", "c.jpg"));
  EXPECT_THAT(NamesInSearchOrder(*held, "*.jpg"), UnorderedElementsAre("a.jpg", "c.jpg"));
  EXPECT_FALSE(held->Questions().EntryExists("b.jpg"));
  EXPECT_TRUE(held->LastWriteDosTime("c.jpg").has_value());
  EXPECT_TRUE(base.Exists(heldNow + delimiter + "c.jpg"));
  EXPECT_EQ(base.ReadFile(otherNow + delimiter + "a.jpg"), "TimeDate:0\r other");
  EXPECT_EQ(base.ReadFile(otherNow + delimiter + "b.jpg"), "other");
  EXPECT_FALSE(base.Exists(otherNow + delimiter + "c.jpg"));
}

// Read in pieces of any size, or as the file system hands them out, a file gives every one of
// its bytes and then nothing more; no read gives more than it was asked for.
TEST(ReadContractTest, ReadsEveryByteOfAFileInPiecesOfAnySize) {
  TempFolder folder;
  const std::string bytes = RandomBytes(3 * 1024 * 1024 + 17, 7);
  folder.WriteFile("big.jpg", bytes);
  folder.WriteFile("empty.jpg", "");
  const auto held = Opened(folder.Path());
  for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{4093}, std::size_t{64}}) {
    EXPECT_EQ(test::ReadWholeFile(*held, "big.jpg", piece), bytes) << piece;
    EXPECT_EQ(test::ReadWholeFile(*held, "empty.jpg", piece), "") << piece;
  }
  const std::unique_ptr<SequentialFile> file = held->OpenSequential("big.jpg");
  std::string into(bytes.size() + 100, '\0');
  std::size_t done = 0;
  for (std::size_t got; (got = file->Read(into.data() + done, into.size() - done)) > 0;) {
    done += got;
    ASSERT_LE(done, bytes.size());
  }
  EXPECT_EQ(into.substr(0, done), bytes);
  EXPECT_EQ(file->Read(into.data(), into.size()), 0u);
  EXPECT_EQ(file->Read(into.data(), 0), 0u);
}

// Files open at once are read each from its own start, whatever the order of the reads.
TEST(ReadContractTest, FilesOpenAtOnceKeepTheirOwnBytes) {
  TempFolder folder;
  const std::vector<std::string> contents = {RandomBytes(300000, 1), RandomBytes(100, 2),
                                             RandomBytes(70001, 3)};
  for (std::size_t i = 0; i < contents.size(); ++i) {
    folder.WriteFile(test::NumberedName("f", static_cast<int>(i), ".jpg"), contents[i]);
  }
  const auto opened = Opened(folder.Path());
  std::vector<std::unique_ptr<SequentialFile>> files;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    files.push_back(opened->OpenSequential(test::NumberedName("f", static_cast<int>(i), ".jpg")));
  }
  std::vector<std::string> read(contents.size());
  char piece[4099];
  for (bool more = true; more;) {
    more = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::size_t got = files[i]->Read(piece, sizeof piece);
      read[i].append(piece, got);
      more = more || got > 0;
    }
  }
  EXPECT_EQ(read, contents);
}

// Hints change nothing that is read.
TEST(ReadContractTest, AHintedReadIsThePlainRead) {
  TempFolder folder;
  const std::string bytes = RandomBytes(3 * 1024 * 1024 + 17, 8);
  folder.WriteFile("big.jpg", bytes);
  folder.MakeFolder("folder.jpg");
  const auto held = Opened(folder.Path());
  for (const char* name : {"big.jpg", "folder.jpg", "gone.jpg"}) held->WillRead(name);
  EXPECT_EQ(test::ReadWholeFile(*held, "big.jpg"), bytes);
}

// An entry that is no regular file is the open error naming it, and leaves nothing open.
TEST(ReadContractTest, AnythingButARegularFileIsTheOpenErrorNamingThePath) {
  TempFolder folder;
  const Names names = test::MakeEntriesThatAreNoFiles(folder);
  const auto held = Opened(folder.Path());
#ifndef _WIN32
  const int descriptors = test::OpenDescriptorCount();
#endif
  for (const std::string& name : names) {
    EXPECT_THAT([&] { held->OpenSequential(name); },
                ThrowsMessage<EFOpenError>(FileOpenMessage(folder.PathOf(name))))
        << name;
    held->WillRead(name);
  }
#ifndef _WIN32
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
#endif
}

class LastWriteContractTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    ASSERT_STREQ(zone, "America/New_York") << "run with TZ=America/New_York, as ctest does";
    folder_.WriteFile("a.jpg", "");
  }

  // The local time read back for a last-write time given in UTC; all zeros when none. A read
  // of the file that tells the time on its way tells that very time.
  DateTimeFields LocalFor(std::time_t utc) {
    folder_.SetLastWrite("a.jpg", utc);
    const auto held = Opened(folder_.Path());
    const auto packed = held->LastWriteDosTime("a.jpg");
    if (const auto told = held->OpenSequential("a.jpg")->LastWriteDosTime()) {
      EXPECT_EQ(told, packed);
    }
    return packed ? DecodeDateTime(FileDateToDateTime(*packed)) : DateTimeFields{};
  }

  TempFolder folder_;
};

TEST_F(LastWriteContractTest, LocalTimeInTwoSecondSteps) {
  EXPECT_EQ(LocalFor(UtcTime(2003, 5, 6, 14, 31, 59)), (DateTimeFields{2003, 5, 6, 10, 31, 58, 0}));
  EXPECT_EQ(LocalFor(UtcTime(2003, 5, 6, 14, 32, 0)), (DateTimeFields{2003, 5, 6, 10, 32, 0, 0}));
}

// The offset in force at the file's own time, whatever the season of the run: otherwise a
// file's dated name would change between a run in July and one in December.
TEST_F(LastWriteContractTest, TheOffsetIsTheOneInForceAtTheFilesTime) {
  EXPECT_EQ(LocalFor(UtcTime(2024, 1, 15, 12, 0, 0)), (DateTimeFields{2024, 1, 15, 7, 0, 0, 0}));
  EXPECT_EQ(LocalFor(UtcTime(2024, 7, 15, 12, 0, 0)), (DateTimeFields{2024, 7, 15, 8, 0, 0, 0}));
  // Summer time began on 10 March 2024, at 2:00 local time.
  EXPECT_EQ(LocalFor(UtcTime(2024, 3, 10, 6, 59, 58)), (DateTimeFields{2024, 3, 10, 1, 59, 58, 0}));
  EXPECT_EQ(LocalFor(UtcTime(2024, 3, 10, 7, 0, 0)), (DateTimeFields{2024, 3, 10, 3, 0, 0, 0}));
  // In 2003 it began on 6 April: 20 March was still winter time, by that year's rules.
  EXPECT_EQ(LocalFor(UtcTime(2003, 3, 20, 12, 0, 0)), (DateTimeFields{2003, 3, 20, 7, 0, 0, 0}));
}

TEST_F(LastWriteContractTest, OutsideThePackedYearsInLocalTimeThereIsNone) {
  // 1980-01-01 00:00 in New York is 05:00 UTC.
  EXPECT_EQ(LocalFor(UtcTime(1980, 1, 1, 4, 59, 0)), DateTimeFields{});
  EXPECT_EQ(LocalFor(UtcTime(1980, 1, 1, 5, 0, 0)), (DateTimeFields{1980, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(LocalFor(UtcTime(2107, 12, 31, 12, 0, 0)), (DateTimeFields{2107, 12, 31, 7, 0, 0, 0}));
  EXPECT_EQ(LocalFor(UtcTime(2108, 1, 1, 5, 0, 0)), DateTimeFields{});
  EXPECT_EQ(Opened(folder_.Path())->LastWriteDosTime("gone.jpg"), std::nullopt);
}

}  // namespace
}  // namespace hizuke
