// SPDX-License-Identifier: MIT
// What the run-time layer promises on every OS, on real folders: the folder search, the
// rename that never replaces, the whole-file read and the last-write time. The same
// statements hold the Linux and the Windows layer; what exists on one OS alone is in that
// OS's own suite. Run with TZ=America/New_York (ctest sets it), a zone with summer time.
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
#include "tests/support/SearchOrder.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::NamesInSearchOrder;
using test::TempFolder;
using test::UtcTime;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;
using Names = std::vector<std::string>;

RunTime& System() { return RunTime::Default(); }

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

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
  }
  std::string Pattern() const { return folder_.PathOf("*.jpg"); }
  TempFolder folder_;
};

TEST_F(SearchContractTest, FindsEveryKindOfEntryByFullNameWithoutRegardToCase) {
  EXPECT_THAT(NamesInSearchOrder(Pattern()),
              UnorderedElementsAre("a.jpg", "U.JPG", ".hidden.jpg", "folder.jpg"));
}

TEST_F(SearchContractTest, GivesTheDirectorysOwnOrder) {
  Names expected;
  for (const std::string& name : folder_.NamesInDirectoryOrder()) {
    if (MatchesMask(name, "*.jpg")) expected.push_back(name);
  }
  EXPECT_EQ(NamesInSearchOrder(Pattern()), expected);
}

TEST_F(SearchContractTest, AttributeMaskLeavesOutHiddenEntriesAndFolders) {
  EXPECT_THAT(NamesInSearchOrder(Pattern(), faArchive), UnorderedElementsAre("a.jpg", "U.JPG"));
  EXPECT_THAT(NamesInSearchOrder(Pattern(), faArchive | faHidden),
              UnorderedElementsAre("a.jpg", "U.JPG", ".hidden.jpg"));
  EXPECT_THAT(NamesInSearchOrder(Pattern(), faArchive | faDirectory),
              UnorderedElementsAre("a.jpg", "U.JPG", "folder.jpg"));
}

TEST_F(SearchContractTest, AFolderThatCannotBeSearchedYieldsNothing) {
  const std::string delimiter(1, TempFolder::Delimiter);
  EXPECT_TRUE(NamesInSearchOrder(folder_.PathOf("missing") + delimiter + "*.jpg").empty());
  EXPECT_TRUE(NamesInSearchOrder(folder_.PathOf("a.jpg") + delimiter + "*.jpg").empty());
  EXPECT_TRUE(NamesInSearchOrder(folder_.PathOf("*.gif")).empty());
}

TEST(RenameContractTest, RenamesButNeverReplaces) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "A");
  folder.WriteFile("b.jpg", "B");
  folder.MakeFolder("d.jpg");

  EXPECT_FALSE(System().RenameFile(folder.PathOf("a.jpg"), folder.PathOf("b.jpg")));
  EXPECT_FALSE(System().RenameFile(folder.PathOf("a.jpg"), folder.PathOf("d.jpg")));
  EXPECT_FALSE(System().RenameFile(folder.PathOf("gone.jpg"), folder.PathOf("new.jpg")));
  EXPECT_EQ(folder.ReadFile("a.jpg"), "A");
  EXPECT_EQ(folder.ReadFile("b.jpg"), "B");

  EXPECT_TRUE(System().RenameFile(folder.PathOf("a.jpg"), folder.PathOf("c.jpg")));
  EXPECT_TRUE(System().RenameFile(folder.PathOf("d.jpg"), folder.PathOf("e.jpg")));
  EXPECT_EQ(folder.Names(), (Names{"b.jpg", "c.jpg", "e.jpg"}));
  EXPECT_EQ(folder.ReadFile("c.jpg"), "A");
}

// A refusal says why, in the same words on every OS; the folder check and the refusals known
// beforehand agree with it.
TEST(RenameContractTest, RefusalsSayWhy) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "A");
  folder.WriteFile("b.jpg", "B");
  folder.MakeFolder("d.jpg");

  EXPECT_EQ(System().RenameFile(folder.PathOf("a.jpg"), folder.PathOf("b.jpg")).Reason,
            NameTakenReason);
  EXPECT_EQ(System().RenameFile(folder.PathOf("a.jpg"), folder.PathOf("d.jpg")).Reason,
            NameTakenReason);
  EXPECT_EQ(System().RenameFile(folder.PathOf("gone.jpg"), folder.PathOf("new.jpg")).Reason,
            "no such file");
  EXPECT_EQ(System().RenameRefusalFor(folder.PathOf("a.jpg"), folder.PathOf("c.jpg")), "");
  EXPECT_EQ(System().RenameRefusalFor(folder.PathOf("gone.jpg"), folder.PathOf("c.jpg")),
            "no such file");
  EXPECT_EQ(System().FolderListError(folder.Path()), "");
  EXPECT_EQ(System().FolderListError(folder.PathOf("missing")), "no such file");
  const RenameResult done = System().RenameFile(folder.PathOf("a.jpg"), folder.PathOf("c.jpg"));
  EXPECT_TRUE(done.Renamed);
  EXPECT_EQ(done.Reason, "");
}

TEST(ReadContractTest, ReadsEveryByteOfAFile) {
  TempFolder folder;
  const std::string bytes = RandomBytes(3 * 1024 * 1024 + 17, 7);
  folder.WriteFile("big.jpg", bytes);
  folder.WriteFile("empty.jpg", "");
  EXPECT_EQ(System().ReadWholeFile(folder.PathOf("big.jpg")).View(), bytes);
  EXPECT_EQ(System().ReadWholeFile(folder.PathOf("empty.jpg")).Size(), 0u);
}

// Small files share one reused buffer: a stream still held must keep its own bytes while
// later files are read, and the buffer must come free again when it ends.
TEST(ReadContractTest, StreamsHeldAtOnceKeepTheirOwnBytes) {
  TempFolder folder;
  const std::size_t small = TMemoryStream::ReusedBufferSize;
  const std::vector<std::string> contents = {RandomBytes(small, 1), RandomBytes(small - 1, 2),
                                             RandomBytes(100, 3), RandomBytes(small + 1, 4)};
  for (std::size_t i = 0; i < contents.size(); ++i) {
    folder.WriteFile(test::NumberedName("f", static_cast<int>(i), ".jpg"), contents[i]);
  }
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<TMemoryStream> held;
    for (std::size_t i = 0; i < contents.size(); ++i) {
      held.push_back(System().ReadWholeFile(
          folder.PathOf(test::NumberedName("f", static_cast<int>(i), ".jpg"))));
    }
    for (std::size_t i = 0; i < contents.size(); ++i) EXPECT_EQ(held[i].View(), contents[i]) << i;
    TMemoryStream moved = std::move(held[0]);
    EXPECT_EQ(moved.View(), contents[0]);
    EXPECT_TRUE(held[0].View().empty());
  }
}

TEST(ReadContractTest, AFolderOrAMissingFileIsTheOpenErrorNamingThePath) {
  TempFolder folder;
  folder.MakeFolder("folder.jpg");
  for (const char* name : {"folder.jpg", "gone.jpg"}) {
    const std::string path = folder.PathOf(name);
    EXPECT_THAT([&] { System().ReadWholeFile(path); },
                ThrowsMessage<EFOpenError>(FileOpenMessage(path)));
  }
}

// Whatever pieces a layer reads in, its observer sees growing prefixes of one buffer, the
// whole file last, and the bytes are those of the plain read; hints change nothing.
class LastPieceRecorder final : public ReadObserver {
 public:
  void Arrived(std::string_view filled) override {
    EXPECT_GE(filled.size(), Last.size());
    EXPECT_TRUE(Last.empty() || filled.data() == Last.data());
    Last = filled;
    ++Calls;
  }
  std::string_view Last;
  int Calls = 0;
};

TEST(ReadContractTest, AnObservedReadIsThePlainRead) {
  TempFolder folder;
  const std::string bytes = RandomBytes(3 * 1024 * 1024 + 17, 8);
  folder.WriteFile("big.jpg", bytes);
  folder.MakeFolder("folder.jpg");
  for (const char* name : {"big.jpg", "folder.jpg", "gone.jpg"})
    System().WillRead(folder.PathOf(name));
  LastPieceRecorder recorder;
  const TMemoryStream stream = System().ReadWholeFileObserved(folder.PathOf("big.jpg"), recorder);
  EXPECT_EQ(stream.View(), bytes);
  EXPECT_EQ(recorder.Last.data(), stream.View().data());
  EXPECT_EQ(recorder.Last.size(), bytes.size());
  for (const char* name : {"folder.jpg", "gone.jpg"}) {
    const std::string path = folder.PathOf(name);
    EXPECT_THAT([&] { System().ReadWholeFileObserved(path, recorder); },
                ThrowsMessage<EFOpenError>(FileOpenMessage(path)));
  }
}

class LastWriteContractTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    ASSERT_STREQ(zone, "America/New_York") << "run with TZ=America/New_York, as ctest does";
    folder_.WriteFile("a.jpg", "");
  }

  // The local time read back for a last-write time given in UTC; all zeros when none.
  DateTimeFields LocalFor(std::time_t utc) {
    folder_.SetLastWrite("a.jpg", utc);
    const auto packed = System().LastWriteDosTime(folder_.PathOf("a.jpg"));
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
  EXPECT_EQ(System().LastWriteDosTime(folder_.PathOf("gone.jpg")), std::nullopt);
}

}  // namespace
}  // namespace hizuke
