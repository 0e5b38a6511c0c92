// SPDX-License-Identifier: MIT
// Both runs over the Win32 layer on real folders with Shift-JIS names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/CaptureTime.h"
#include "engine/DatedName.h"
#include "engine/RenameRun.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "tests/support/Opened.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SideBySide.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::InCodePage932;
using test::RecordingHost;
using test::TempFolder;

const std::string Tagged = "\xFF\xD8 TimeDate:924080700\r\n";

// The folders' searches as they are, writing down the patterns they are asked for: the
// folder's path and the mask.
class PatternRecorder : public RunTimeWrapper {
 public:
  PatternRecorder() : RunTimeWrapper(RunTime::Default()) {}
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return OpenWrapped<RecordedFolder>(runFolder, Patterns);
  }
  std::vector<std::string> Patterns;

 private:
  class RecordedFolder final : public FolderWrapper {
   public:
    RecordedFolder(std::unique_ptr<Folder> real, std::vector<std::string>& patterns)
        : FolderWrapper(std::move(real)), patterns_(patterns) {}
    std::unique_ptr<FolderSearch> FindFirst(const std::string& mask, int attributes) override {
      patterns_.push_back(Path() + mask);
      return FolderWrapper::FindFirst(mask, attributes);
    }

   private:
    std::vector<std::string>& patterns_;
  };
};

TEST(Win32RunsTest, FolderNamedHyouGetsItsBackslashAndItsFilesRenamed) {
  TempFolder base;
  const std::string hyou = "\x95\x5C";  // 表, whose second byte is a backslash
  base.MakeFolder(hyou);
  const std::string folder = base.PathOf(hyou);
  EXPECT_EQ(MakeRunFolder(folder, RunTime::Default()), folder + "\\");

  PatternRecorder recorder;
  RecordingHost host(folder);
  const HANDLE file = CreateFileA((folder + "\\a.jpg").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, Tagged.data(), static_cast<DWORD>(Tagged.size()), &written, nullptr);
  CloseHandle(file);
  RunShortToLong(recorder, host);
  EXPECT_EQ(recorder.Patterns, (std::vector<std::string>{folder + "\\*.jpg"}));
  ASSERT_EQ(host.Outcomes.size(), 1u);
  EXPECT_TRUE(host.Outcomes[0].Renamed());
  EXPECT_TRUE(IsDatedName(host.Outcomes[0].NewName));
  EXPECT_NE(GetFileAttributesA((folder + "\\" + host.Outcomes[0].NewName).c_str()),
            INVALID_FILE_ATTRIBUTES);
}

TEST(Win32RunsTest, DriveRootIsSearchedWithOneBackslash) {
  PatternRecorder recorder;
  RecordingHost host("C:\\");
  RunLongToShort(recorder, host);
  EXPECT_EQ(recorder.Patterns, (std::vector<std::string>{"C:\\*.jpg"}));
  EXPECT_EQ(host.Events.back(), "reread");
}

TEST(Win32RunsTest, ShiftJisNamesCountInBytesAndComeBackByteForByte) {
  TempFolder folder;
  const std::string four = InCodePage932(L"写真撮影.jpg");    // 12 bytes: selected
  const std::string five = InCodePage932(L"写真撮影日.jpg");  // 14 bytes: not
  const std::string cover = InCodePage932(L"表紙.jpg");       // 表 again, inside a name
  ASSERT_EQ(four.size(), 12u);
  ASSERT_EQ(five.size(), 14u);
  for (const std::string& name : {four, five, cover}) folder.WriteFile(name, Tagged);
  folder.WriteFile("x.jpgx", Tagged);  // found through its alias X~....JPG
  const std::vector<std::string> before = folder.Names();

  RecordingHost host(folder.Path());
  RunShortToLong(RunTime::Default(), host);
  std::vector<std::string> renamed;
  for (const FileOutcome& outcome : host.Outcomes) {
    EXPECT_TRUE(outcome.Renamed()) << outcome.OldName;
    renamed.push_back(outcome.OldName);
  }
  std::sort(renamed.begin(), renamed.end());
  EXPECT_EQ(renamed, (std::vector<std::string>{"x.jpgx", four, cover}));
  EXPECT_TRUE(folder.Exists(five));
  EXPECT_TRUE(folder.Exists("1999-04-14 09;05 " + four));  // 29 bytes, tail whole

  RecordingHost back(folder.Path());
  RunLongToShort(RunTime::Default(), back);
  EXPECT_EQ(back.Outcomes.size(), 3u);
  EXPECT_EQ(folder.Names(), before);
}

TEST(Win32RunsTest, HeldOpenFileStopsTheRunAndEarlierRenamesStay) {
  TempFolder folder;
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}) folder.WriteFile(name, Tagged);
  const std::vector<std::string> order = folder.NamesInDirectoryOrder();
  const std::string held = order[2];
  const test::HeldOpen handle(folder.PathOf(held));
  ASSERT_TRUE(handle.IsOpen());

  RecordingHost host(folder.Path());
  EXPECT_THAT([&] { RunShortToLong(RunTime::Default(), host); },
              testing::ThrowsMessage<EFOpenError>(InCodePage932(L"ﾌｧｲﾙ ") + folder.PathOf(held) +
                                                  InCodePage932(L" は開けません")));
  EXPECT_EQ(host.Outcomes.size(), 2u);
  EXPECT_FALSE(folder.Exists(order[0]));
  EXPECT_FALSE(folder.Exists(order[1]));
  EXPECT_TRUE(folder.Exists(order[2]));
  EXPECT_TRUE(folder.Exists(order[3]));
  EXPECT_EQ(host.Events.back(), "reread");
}

TEST(Win32RunsTest, TakenTargetIsPassedOverSilently) {
  TempFolder folder;
  folder.WriteFile("a.jpg", Tagged);
  const CaptureTime time = ReadCaptureTime(*test::Opened(folder.Path()), "a.jpg");
  const std::string dated = ComposeDatedName(time.Time, time.Source, "a.jpg");
  folder.WriteFile(dated, "already here");

  RecordingHost host(folder.Path());
  EXPECT_NO_THROW(RunShortToLong(RunTime::Default(), host));
  ASSERT_EQ(host.Outcomes.size(), 1u);
  EXPECT_FALSE(host.Outcomes[0].Renamed());
  EXPECT_EQ(folder.ReadFile("a.jpg"), Tagged);
  EXPECT_EQ(folder.ReadFile(dated), "already here");
}

TEST(Win32RunsTest, LastWriteBefore1980IsTheDateError) {
  TempFolder folder;
  folder.WriteFile("old.jpg", "no tag in here");
  SYSTEMTIME utc{};
  utc.wYear = 1975, utc.wMonth = 6, utc.wDay = 1, utc.wHour = 12;
  folder.SetLastWrite("old.jpg", utc);

  RecordingHost host(folder.Path());
  EXPECT_THAT(
      [&] { RunShortToLong(RunTime::Default(), host); },
      testing::ThrowsMessage<Exception>(InCodePage932(L"日付に変換できない値が渡されました")));
  EXPECT_TRUE(folder.Exists("old.jpg"));
}

// The dry run says what the real run then does, reason for reason: names that differ only in
// case are one here (Windows' rule, which Wine keeps on a Linux folder too), a device name
// is reserved, and a file another program holds open is in use.
TEST(Win32RunsTest, TheDryRunSaysWhatTheRealRunDoes) {
  TempFolder folder;
  for (const char* name :
       {"2000-01-01 10;00 x.jpg", "2000-01-01 10;00_X.JPG", "2000-01-01 10;00 COM9.jpg",
        "2000-01-01 10;00 held.jpg", "2000-01-01 10;00 free.jpg"}) {
    folder.WriteFile(name, name);
  }
  const test::HeldOpen held(folder.PathOf("2000-01-01 10;00 held.jpg"));
  ASSERT_TRUE(held.IsOpen());
  // The first of the two in search order gets the short name.
  const std::vector<std::string> order = folder.NamesInDirectoryOrder();
  const bool lowerFirst = std::find(order.begin(), order.end(), "2000-01-01 10;00 x.jpg") <
                          std::find(order.begin(), order.end(), "2000-01-01 10;00_X.JPG");
  const test::DryAndReal said = test::RunDryThenReal(folder.Path(), &RunLongToShort);
  EXPECT_EQ(said.Dry, said.Real);
  std::vector<std::string> real = said.Real;
  std::sort(real.begin(), real.end());
  EXPECT_EQ(real, (std::vector<std::string>{
                      "2000-01-01 10;00 COM9.jpg: kept (reserved name)",
                      "2000-01-01 10;00 free.jpg: renamed",
                      "2000-01-01 10;00 held.jpg: kept (in use)",
                      lowerFirst ? "2000-01-01 10;00 x.jpg: renamed"
                                 : "2000-01-01 10;00 x.jpg: kept (name taken)",
                      lowerFirst ? "2000-01-01 10;00_X.JPG: kept (name taken)"
                                 : "2000-01-01 10;00_X.JPG: renamed",
                  }));
}

// A file that another program removes once the run has selected it: the dry run says that
// it is no longer there, as the real run then finds, and plans nothing for its new name, so
// that the file after it, dated from the same short name, may take that name in both.
class RemovingHost final : public test::RecordingHost {
 public:
  RemovingHost(const TempFolder& folder, std::string removed)
      : RecordingHost(folder.Path()), folder_(folder), removed_(std::move(removed)) {}
  void BeginProgress(std::size_t count) override {
    RecordingHost::BeginProgress(count);
    EXPECT_TRUE(DeleteFileA(folder_.PathOf(removed_).c_str()));
  }

 private:
  const TempFolder& folder_;
  std::string removed_;
};

TEST(Win32RunsTest, TheDryRunOfAFileRemovedMeanwhileSaysWhatTheRealRunFinds) {
  TempFolder folder;
  for (const char* name : {"2000-01-01 10;00 x.jpg", "2000-01-01 10;00_x.jpg"}) {
    folder.WriteFile(name, name);
  }
  const std::string first = folder.NamesInDirectoryOrder()[0];
  const std::string second = folder.NamesInDirectoryOrder()[1];
  cli::DryRunTime dryRun(RunTime::Default());
  RemovingHost planned(folder, first);
  RunLongToShort(dryRun, planned);
  folder.WriteFile(first, first);
  RemovingHost done(folder, first);
  RunLongToShort(RunTime::Default(), done);
  const std::vector<std::string> expected = {first + ": kept (no such file)", second + ": renamed"};
  EXPECT_EQ(test::SaidOf(planned), expected);
  EXPECT_EQ(test::SaidOf(done), expected);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"x.jpg"});
}

// A program that holds a file sharing read, write and delete lets others rename it, as
// MoveFileW does: the run renames it, the dry run says so.
TEST(Win32RunsTest, AFileHeldOpenSharingDeleteIsRenamed) {
  TempFolder folder;
  folder.WriteFile("2000-01-01 10;00 a.jpg", "A");
  const HANDLE held = CreateFileA(folder.PathOf("2000-01-01 10;00 a.jpg").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const test::DryAndReal said = test::RunDryThenReal(folder.Path(), &RunLongToShort);
  CloseHandle(held);
  EXPECT_EQ(said.Dry, std::vector<std::string>{"2000-01-01 10;00 a.jpg: renamed"});
  EXPECT_EQ(said.Real, said.Dry);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.jpg"});
}

}  // namespace
}  // namespace hizuke
