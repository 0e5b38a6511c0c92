// SPDX-License-Identifier: MIT
#include "engine/RenameRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/DatedName.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "tests/support/FaultyRunTime.h"
#include "tests/support/Opened.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SearchOrder.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::FaultyRunTime;
using test::LocalTime;
using test::NumberedName;
using test::RecordingHost;
using test::RunOrder;
using test::ScopedTimeZone;
using test::TempFolder;
using Names = std::vector<std::string>;
using namespace std::string_literals;

// Drives RunShortToLong, which puts a date in front of short picture names, and RunLongToShort,
// which takes it off again, against temporary folders on disk, then checks the names, the bytes
// and what the host was told. A run gets two partners: a run-time layer that opens the folder for
// searching, reading and renaming, and a host that records begin, step, end and reread. Faults
// come in by wrapping that layer or by preparing files that cannot be read or dated. Files are
// handled in search order, which is not name order, so tests that depend on position ask RunOrder
// before the run and build their expectations from it.
RunTime& System() { return RunTime::Default(); }

// Keyed by name, so comparing two of these maps checks names and bytes together. Last-write times
// are not part of the comparison.
std::map<std::string, std::string> Contents(const TempFolder& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : folder.Names()) contents[name] = folder.ReadFile(name);
  return contents;
}

// Builds an expected event list with the repeated middle written as a count: Events({"begin 4"},
// 4, {"end", "reread"}) gives "begin 4", four times "step", "end", "reread", seven entries in all.
Names Events(std::initializer_list<std::string> head, std::size_t steps,
             std::initializer_list<std::string> tail) {
  Names events(head);
  events.insert(events.end(), steps, "step");
  events.insert(events.end(), tail);
  return events;
}

TEST(RenameRunTest, RoundTripRestoresTheFolder) {
  const ScopedTimeZone tokyo("JST-9");
  TempFolder folder;
  folder.WriteFile("a.jpg", "\xFF\xD8 TimeDate:946720800\r\n");
  folder.WriteFile(".hidden.jpg", "TimeDate:0\0"s);
  folder.WriteFile("DSC00012.JPG", "no tag, only a last-write time");
  folder.WriteFile("写真.jpg", "");
  folder.WriteFile("notes.txt", "left alone");
  folder.SetLastWrite("DSC00012.JPG", LocalTime(1999, 4, 14, 9, 5, 33));
  folder.SetLastWrite("写真.jpg", LocalTime(2020, 2, 29, 23, 59, 59));
  const auto before = Contents(folder);

  RecordingHost toLong(folder.Path());
  RunShortToLong(System(), toLong);
  EXPECT_EQ(folder.Names(),
            (Names{"1970-01-01 00;00 .hidden.jpg", "1999-04-14 09;05_DSC00012.JPG",
                   "2000-01-01 10;00 a.jpg", "2020-02-29 23;59_写真.jpg", "notes.txt"}));
  EXPECT_EQ(toLong.Events, Events({"begin 4"}, 4, {"end", "reread"}));
  EXPECT_TRUE(std::all_of(toLong.Outcomes.begin(), toLong.Outcomes.end(),
                          [](const FileOutcome& o) { return o.Renamed(); }));

  RecordingHost toShort(folder.Path());
  RunLongToShort(System(), toShort);
  EXPECT_EQ(Contents(folder), before);
  EXPECT_EQ(toShort.Events, Events({"begin 4"}, 4, {"end", "reread"}));
}

TEST(RenameRunTest, ShortToLongSelectsNamesOfAtMostTwelveBytes) {
  TempFolder folder;
  const Names selected = {".jpg", "12345678.jpg", "写真12.jpg" /* 12 bytes */, "A.JPG"};
  // The first two match the search mask but are 13 bytes long; the last two do not match the mask
  // at all.
  const Names passedOver = {"123456789.jpg", "写真123.jpg" /* 13 bytes */, "x.jpgx", "x.png"};
  for (const Names* names : {&selected, &passedOver}) {
    // All eight files carry the same readable tag, so only the selection by name can decide which
    // of them are renamed.
    for (const std::string& name : *names) folder.WriteFile(name, "TimeDate:0\r");
  }
  RecordingHost host(folder.Path());
  RunShortToLong(System(), host);
  Names expected = passedOver;
  for (const std::string& name : selected) expected.push_back("1970-01-01 00;00 " + name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  // The host hears of the long *.jpg names, which the search found, and of no other.
  std::sort(host.PassedOverNames.begin(), host.PassedOverNames.end());
  EXPECT_EQ(host.PassedOverNames, (Names{"123456789.jpg", "写真123.jpg"}));
}

// Windows hands out a name its code page cannot hold as "??01.jpg", which names nothing: both
// runs pass such an entry over, as a name that fails their test, and go on with the others.
TEST(RenameRunTest, BothRunsPassOverAnEntryTheFolderCannotName) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "unnamed.jpg", "z.jpg"}) folder.WriteFile(name, "TimeDate:0\r");
  FaultyRunTime faulty;
  faulty.CannotName = {folder.PathOf("unnamed.jpg")};
  RecordingHost toLong(folder.Path());
  EXPECT_NO_THROW(RunShortToLong(faulty, toLong));
  EXPECT_EQ(folder.Names(),
            (Names{"1970-01-01 00;00 a.jpg", "1970-01-01 00;00 z.jpg", "unnamed.jpg"}));
  EXPECT_EQ(faulty.Reads, 2);
  EXPECT_EQ(toLong.PassedOverNames, Names{"unnamed.jpg"});
  EXPECT_EQ(toLong.Events, Events({"begin 2"}, 2, {"end", "reread"}));

  const std::string dated = "1970-01-01 00;00 unnamed.jpg";
  folder.WriteFile(dated, "");
  faulty.CannotName = {folder.PathOf(dated)};
  faulty.Renames = 0;
  RecordingHost toShort(folder.Path());
  EXPECT_NO_THROW(RunLongToShort(faulty, toShort));
  EXPECT_EQ(folder.Names(), (Names{dated, "a.jpg", "unnamed.jpg", "z.jpg"}));
  EXPECT_EQ(faulty.Renames, 2);
  std::sort(toShort.PassedOverNames.begin(), toShort.PassedOverNames.end());
  EXPECT_EQ(toShort.PassedOverNames, (Names{dated, "unnamed.jpg"}));
}

TEST(RenameRunTest, LongToShortSelectsDatedNamesOfTwentyOneToThirtyOneBytes) {
  TempFolder folder;
  // The date, the time and the mark after them take 17 bytes, so the shortest name the other run
  // can make from ".jpg" has 17 + 4 = 21 bytes, the lower limit here.
  const std::string prefix = "2000-01-01 10;00 ";
  folder.WriteFile(prefix + ".jpg", "21");
  // 17 + 14 = 31 bytes, the longest name still selected. The new name holds 13 bytes from after
  // the prefix, which is why the expected name below ends in ".jp".
  folder.WriteFile(prefix + "abcdefghij.jpg", "31");
  folder.WriteFile(prefix + "abcdefghijk.jpg", "32");
  // At 22 bytes the length would fit; only the plus sign, where a space or an underscore must
  // stand, keeps this name out.
  folder.WriteFile("2000-01-01 10;00+x.jpg", "no mark");
  // Selected although its date part holds letters: the hyphens, the semicolon and the mark stand
  // in the right places, and the digits are not checked.
  folder.WriteFile("abcd-ef-gh 12;34_z.jpg", "letters");
  RecordingHost host(folder.Path());
  RunLongToShort(System(), host);
  EXPECT_EQ(folder.Names(), (Names{".jpg", "2000-01-01 10;00 abcdefghijk.jpg",
                                   "2000-01-01 10;00+x.jpg", "abcdefghij.jp", "z.jpg"}));
  EXPECT_EQ(folder.ReadFile("abcdefghij.jp"), "31");
}

TEST(RenameRunTest, AtMost5001NamesARunInSearchOrder) {
  TempFolder folder;
  for (int i = 0; i < 5002; ++i) folder.WriteFile(NumberedName("f", i, ".jpg"), "");
  const Names order = RunOrder(folder);
  ASSERT_EQ(order.size(), 5002u);

  RecordingHost first(folder.Path());
  RunShortToLong(System(), first);
  EXPECT_EQ(first.Events.front(), "begin 5001");
  const Names afterFirst = folder.Names();
  // The 5001 renamed files fill indexes 0 to 5000 because their names begin with a digit, which
  // sorts before "f". Whatever follows kept its short name.
  const Names stillShort(afterFirst.begin() + 5001, afterFirst.end());  // dated names sort first
  // The limit cuts off the end of the search order, so the one file left over is the last one
  // found, not the last by name.
  EXPECT_EQ(stillShort, Names{order.back()});

  RecordingHost second(folder.Path());
  RunShortToLong(System(), second);
  EXPECT_EQ(second.Events, Events({"begin 1"}, 1, {"end", "reread"}));
  const Names afterSecond = folder.Names();
  EXPECT_TRUE(std::all_of(afterSecond.begin(), afterSecond.end(), IsDatedName));
  EXPECT_EQ(afterSecond.size(), 5002u);

  // A third run finds nothing it made itself, yet still re-reads the list.
  RecordingHost third(folder.Path());
  RunShortToLong(System(), third);
  EXPECT_EQ(third.Events, Names{"reread"});
}

TEST(RenameRunTest, FolderEntriesAndFifosNamedLikePictures) {
  TempFolder folder;
  folder.MakeFolder("2000-01-01 10;00 d.jpg");
  // Its name has only 5 bytes, so the first run passes it over and it is there for the second.
  folder.MakeFifo("f.jpg");
  RecordingHost toShort(folder.Path());
  RunLongToShort(System(), toShort);  // a folder is renamed like a file
  EXPECT_EQ(folder.Names(), (Names{"d.jpg", "f.jpg"}));

  // Neither can be read as a file: the run stops at whichever comes first.
  RecordingHost toLong(folder.Path());
  // Asked for only now, since the first run has changed the folder's entries.
  const std::string first = RunOrder(folder).front();
  EXPECT_THAT(
      [&] { RunShortToLong(System(), toLong); },
      testing::ThrowsMessage<EFOpenError>("ﾌｧｲﾙ " + folder.PathOf(first) + " は開けません"));
  EXPECT_EQ(folder.Names(), (Names{"d.jpg", "f.jpg"}));
  // No step is recorded because the very first file fails, yet end and reread still reach the host
  // while the error is on its way out.
  EXPECT_EQ(toLong.Events, (Names{"begin 2", "end", "reread"}));
}

TEST(RenameRunTest, ErrorStopsTheRunAtItsFileAndKeepsEarlierRenames) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}) {
    folder.WriteFile(name, "TimeDate:0\r");
  }
  const Names order = RunOrder(folder);
  FaultyRunTime faulty;
  faulty.FailReads.insert(folder.PathOf(order[2]));
  RecordingHost host(folder.Path());
  EXPECT_THROW(RunShortToLong(faulty, host), EReadError);

  Names expected = {"1970-01-01 00;00 " + order[0], "1970-01-01 00;00 " + order[1]};
  expected.insert(expected.end(), order.begin() + 2, order.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  EXPECT_EQ(faulty.Reads, 3);  // nothing after the failing file was touched
  // A step stands for a file that was dealt with, so the failing third file adds none: two steps
  // out of six.
  EXPECT_EQ(host.Events, Events({"begin 6"}, 2, {"end", "reread"}));
}

// A host that goes on past a file whose step failed: that file keeps its name, the others
// are renamed, and the run ends as usual; an error that is none of the run-time layer's still
// ends it.
class GoingOnHost : public RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  bool GoesOnAfter(const std::string& name, const Exception* error) override {
    Events.push_back(error != nullptr ? "failed " + name + ": " + error->Message()
                                      : "stopped at " + name);
    return true;
  }
};

TEST(RenameRunTest, AHostMayGoOnPastAFileThatFails) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
    folder.WriteFile(name, "TimeDate:0\r");
  }
  const Names order = RunOrder(folder);
  // The second and fourth files in search order are made to fail in two ways: here by a tag whose
  // value is not a number, below by a last-write time before 1980.
  folder.WriteFile(order[1], "TimeDate:x\r");
  folder.WriteFile(order[3], "no tag");
  folder.SetLastWrite(order[3], LocalTime(1979, 6, 1, 0, 0, 0));
  GoingOnHost host(folder.Path());
  RunShortToLong(System(), host);
  EXPECT_EQ(host.Events,
            (Names{"begin 4", "step", "failed " + order[1] + ": " + InvalidIntegerMessage("x"),
                   "step", "failed " + order[3] + ": " + DateEncodeMessage(), "end", "reread"}));
  EXPECT_TRUE(folder.Exists(order[1]));
  EXPECT_TRUE(folder.Exists(order[3]));
  EXPECT_TRUE(folder.Exists("1970-01-01 00;00 " + order[0]));
  EXPECT_TRUE(folder.Exists("1970-01-01 00;00 " + order[2]));

  // The window's host says no, as the default does: the run stops at the first.
  RecordingHost window(folder.Path());
  // Three short names are left now and two of them still fail, so the run meets a failing file
  // wherever the search puts this good one.
  folder.WriteFile("e.jpg", "TimeDate:0\r");
  EXPECT_THROW(RunShortToLong(System(), window), EConvertError);
}

TEST(RenameRunTest, AnErrorOfAnotherKindEndsTheRunWhateverTheHost) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  struct ThrowingFolder final : FolderWrapper {
    using FolderWrapper::FolderWrapper;
    std::unique_ptr<SequentialFile> OpenSequential(const std::string&) override {
      throw std::bad_alloc();
    }
  };
  struct Throwing : RunTimeWrapper {
    using RunTimeWrapper::RunTimeWrapper;
    OpenedFolder OpenFolder(const std::string& runFolder) override {
      return OpenWrapped<ThrowingFolder>(runFolder);
    }
  } throwing(System());
  GoingOnHost host(folder.Path());
  EXPECT_THROW(RunShortToLong(throwing, host), std::bad_alloc);
  EXPECT_EQ(host.Events, (Names{"begin 1", "stopped at a.jpg", "end", "reread"}));
}

// A folder that is no longer the one the run opened ends the run at that file, whatever the
// host says of the run-time layer's errors: every call after it would reach the other folder.
TEST(RenameRunTest, AFolderThatChangedEndsTheRunWhateverTheHost) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.WriteFile(name, "TimeDate:0\r");
  const Names order = RunOrder(folder);
  struct ChangingFolder final : FolderWrapper {
    using FolderWrapper::FolderWrapper;
    RenameResult RenameFile(const std::string& from, const std::string& to) override {
      if (++renames == 2) throw EFolderChanged(FolderChangedMessage("/elsewhere"));
      return FolderWrapper::RenameFile(from, to);
    }
    int renames = 0;
  };
  struct Changing : RunTimeWrapper {
    using RunTimeWrapper::RunTimeWrapper;
    OpenedFolder OpenFolder(const std::string& runFolder) override {
      return OpenWrapped<ChangingFolder>(runFolder);
    }
  } changing(System());
  GoingOnHost host(folder.Path());
  EXPECT_THROW(RunShortToLong(changing, host), EFolderChanged);
  EXPECT_EQ(host.Events, (Names{"begin 3", "step", "stopped at " + order[1], "end", "reread"}));
  EXPECT_TRUE(folder.Exists(order[1]));
  EXPECT_TRUE(folder.Exists(order[2]));
}

// The names the host tried in an earlier run are passed over by the search: not selected,
// and not told as passed over either, so that the run is full of names new to the host.
TEST(RenameRunTest, TheSearchPassesOverTheNamesTheHostTriedBefore) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "a long name.jpg"})
    folder.WriteFile(name, "");
  struct TriedHost final : RecordingHost {
    using RecordingHost::RecordingHost;
    bool TriedBefore(const std::string& name) override { return name == "b.jpg"; }
  } host(folder.Path());
  Names selected = SelectNames(*test::Opened(folder.Path()), RunKind::ShortToLong, {}, &host);
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (Names{"a.jpg", "c.jpg"}));
  EXPECT_EQ(host.PassedOverNames, Names{"a long name.jpg"});
}

TEST(RenameRunTest, RealOpenErrorMidRunKeepsEarlierRenames) {
  TempFolder folder;
  for (int i = 0; i < 8; ++i) folder.WriteFile(NumberedName("p", i, ".jpg"), "TimeDate:0\r");
  folder.MakeFolder("dir.jpg");
  const Names order = RunOrder(folder);
  const auto failing = std::find(order.begin(), order.end(), "dir.jpg");
  RecordingHost host(folder.Path());
  EXPECT_THAT(
      [&] { RunShortToLong(System(), host); },
      testing::ThrowsMessage<EFOpenError>("ﾌｧｲﾙ " + folder.PathOf("dir.jpg") + " は開けません"));
  Names expected;
  for (auto it = order.begin(); it != order.end(); ++it) {
    // Files found before the folder were renamed, and the folder and all after it were not. With
    // dir.jpg at index 3, for example, indexes 0 to 2 get the prefix.
    expected.push_back(it < failing ? "1970-01-01 00;00 " + *it : *it);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  // Only the last event is fixed, because the number of steps depends on where the search puts
  // dir.jpg.
  EXPECT_EQ(host.Events.back(), "reread");
}

TEST(RenameRunTest, DateErrorBefore1980KeepsEarlierRenames) {
  const ScopedTimeZone tokyo("JST-9");
  TempFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) folder.WriteFile(name, "");
  const Names order = RunOrder(folder);
  for (const std::string& name : order) folder.SetLastWrite(name, LocalTime(2001, 2, 3, 4, 5, 6));
  // One minute before 1980 in local time. The limit holds for last-write times; a tag of 0 gives a
  // 1970 name without an error.
  folder.SetLastWrite(order[2], LocalTime(1979, 12, 31, 23, 59, 0));
  RecordingHost host(folder.Path());
  EXPECT_THAT([&] { RunShortToLong(System(), host); },
              testing::ThrowsMessage<EConvertError>("日付に変換できない値が渡されました"));
  Names expected = {"2001-02-03 04;05_" + order[0], "2001-02-03 04;05_" + order[1], order[2],
                    order[3]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
}

// Writes down, in order, the files hinted as read soon and the files read, by full path.
class ReadLog : public RunTimeWrapper {
 public:
  ReadLog() : RunTimeWrapper(RunTime::Default()) {}
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return OpenWrapped<LoggedFolder>(runFolder, *this);
  }
  Names Events;
  std::string FailRead;

 private:
  class LoggedFolder final : public FolderWrapper {
   public:
    LoggedFolder(std::unique_ptr<Folder> real, ReadLog& log)
        : FolderWrapper(std::move(real)), log_(log) {}
    void WillRead(const std::string& name) override {
      log_.Events.push_back("hint " + Path() + name);
      FolderWrapper::WillRead(name);
    }
    std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
      log_.Events.push_back("read " + Path() + name);
      if (Path() + name == log_.FailRead) throw EReadError(StreamReadMessage());
      return FolderWrapper::OpenSequential(name);
    }

   private:
    ReadLog& log_;
  };
};

// What the run should have hinted and read for files 0 to `readUpTo` of `order`: before
// the read of file i, every file up to i + ReadAheadNames, each once, in search order.
Names HintsThenReads(const TempFolder& folder, const Names& order, std::size_t readUpTo) {
  Names events;
  // Starts at 1 because file 0 is read at once and is never hinted.
  std::size_t hinted = 1;
  for (std::size_t i = 0; i <= readUpTo; ++i) {
    // hinted carries over between reads, so no file is hinted twice. Were ReadAheadNames 3, files
    // 1, 2 and 3 would be hinted before the read of file 0, and then one more before each later
    // read until the names run out.
    for (; hinted < order.size() && hinted <= i + ReadAheadNames; ++hinted) {
      events.push_back("hint " + folder.PathOf(order[hinted]));
    }
    events.push_back("read " + folder.PathOf(order[i]));
  }
  return events;
}

TEST(RenameRunTest, ShortToLongHintsTheNextFilesInSearchOrder) {
  TempFolder folder;
  for (int i = 0; i < 20; ++i) folder.WriteFile(NumberedName("p", i, ".jpg"), "TimeDate:0\r");
  const Names order = RunOrder(folder);
  ReadLog log;
  RecordingHost host(folder.Path());
  RunShortToLong(log, host);
  EXPECT_EQ(log.Events, HintsThenReads(folder, order, order.size() - 1));

  // Taking the dates off reads nothing, so it hints nothing.
  ReadLog offLog;
  RunLongToShort(offLog, host);
  EXPECT_TRUE(offLog.Events.empty());
  EXPECT_EQ(RunOrder(folder).size(), order.size());
}

TEST(RenameRunTest, AReadErrorStopsTheRunWhateverWasHinted) {
  TempFolder folder;
  for (int i = 0; i < 20; ++i) folder.WriteFile(NumberedName("p", i, ".jpg"), "TimeDate:0\r");
  const Names order = RunOrder(folder);
  ReadLog log;
  log.FailRead = folder.PathOf(order[4]);
  RecordingHost host(folder.Path());
  EXPECT_THROW(RunShortToLong(log, host), EReadError);
  // Hints for files after the fifth are expected, since they went out before its read failed;
  // reads of those files are not.
  EXPECT_EQ(log.Events, HintsThenReads(folder, order, 4));
  const Names names = folder.Names();
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& name) { return IsDatedName(name); }),
            4);
}

// Reading ahead must leave no descriptor open, whether a run ends, or stops on an error
// while later files have been hinted already.
TEST(RenameRunTest, NoDescriptorOutlivesARun) {
  const ScopedTimeZone tokyo("JST-9");
  TempFolder folder;
  for (int i = 0; i < 30; ++i) folder.WriteFile(NumberedName("p", i, ".jpg"), "no tag");
  const Names order = RunOrder(folder);
  for (const std::string& name : order) folder.SetLastWrite(name, LocalTime(2001, 2, 3, 4, 5, 6));
  // The failure falls in the middle, when files after it have been hinted but not yet read.
  folder.SetLastWrite(order[10], LocalTime(1979, 12, 31, 23, 59, 0));
  const int descriptors = test::OpenDescriptorCount();
  RecordingHost host(folder.Path());
  EXPECT_THROW(RunShortToLong(System(), host), EConvertError);
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);

  folder.SetLastWrite(order[10], LocalTime(2001, 2, 3, 4, 5, 6));
  RunShortToLong(System(), host);
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  // One host serves both runs, so its outcomes add up: 10 before the failing file, which leaves
  // none, and the 20 names still short in the second run.
  EXPECT_EQ(host.Outcomes.size(), 10u + 20u);
}

TEST(RenameRunTest, ARenameNeverOverwritesAndTheRunGoesOn) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  folder.WriteFile("b.jpg", "TimeDate:0\r");
  folder.WriteFile("1970-01-01 00;00 a.jpg", "an older picture");
  RecordingHost host(folder.Path());
  RunShortToLong(System(), host);
  EXPECT_EQ(folder.Names(), (Names{"1970-01-01 00;00 a.jpg", "1970-01-01 00;00 b.jpg", "a.jpg"}));
  EXPECT_EQ(folder.ReadFile("1970-01-01 00;00 a.jpg"), "an older picture");
  EXPECT_EQ(folder.ReadFile("a.jpg"), "TimeDate:0\r");
  EXPECT_EQ(host.Outcomes.size(), 2u);
  EXPECT_EQ(std::count_if(host.Outcomes.begin(), host.Outcomes.end(),
                          [](const FileOutcome& o) { return !o.Renamed(); }),
            1);
}

TEST(RenameRunTest, TwoDatedNamesForOneShortNameFirstInSearchOrderWins) {
  TempFolder folder;
  folder.WriteFile("2000-01-01 10;00 x.jpg", "from the tag");
  folder.WriteFile("2000-01-01 10;00_x.jpg", "from the last write");
  const Names order = RunOrder(folder);
  RecordingHost host(folder.Path());
  RunLongToShort(System(), host);
  EXPECT_EQ(folder.Names(), (Names{order[1], "x.jpg"}));
  // Index 16 is the mark after the 16 bytes of date and time, so it tells which of the two files
  // came first and should now be x.jpg.
  EXPECT_EQ(folder.ReadFile("x.jpg"), order[0][16] == ' ' ? "from the tag" : "from the last write");
}

TEST(RenameRunTest, RefusedRenamesAreSilent) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  folder.WriteFile("b.jpg", "TimeDate:0\r");
  FaultyRunTime faulty;
  faulty.RefuseRenames.insert(folder.PathOf("a.jpg"));
  RecordingHost host(folder.Path());
  RunShortToLong(faulty, host);
  EXPECT_EQ(folder.Names(), (Names{"1970-01-01 00;00 b.jpg", "a.jpg"}));
  // The refused file counts as a step like the renamed one, and nothing is thrown.
  EXPECT_EQ(host.Events, Events({"begin 2"}, 2, {"end", "reread"}));
}

TEST(RenameRunTest, NothingToRenameStillRereadsTheList) {
  TempFolder folder;
  folder.WriteFile("long-name-of-a-picture.jpg", "");
  for (auto run : {RunShortToLong, RunLongToShort}) {
    RecordingHost host(folder.Path());
    run(System(), host, {});
    EXPECT_EQ(host.Events, Names{"reread"});
  }
  RecordingHost missing(folder.PathOf("missing"));
  RunShortToLong(System(), missing);
  EXPECT_EQ(missing.Events, Names{"reread"});
}

// Another run holds the folder, and the host gives up waiting for it: this run renames
// nothing and shows no progress, and the file list is re-read all the same.
TEST(RenameRunTest, AHostThatGivesUpWaitingRenamesNothing) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  std::unique_ptr<Folder> other = test::Opened(folder.Path());
  ASSERT_TRUE(other->TryLockForRun());
  struct GivingUp : RecordingHost {
    using RecordingHost::RecordingHost;
    bool WaitForFolder(Folder& held) override {
      Events.push_back("gave up on " + held.Path());
      return false;
    }
  } host(folder.Path());
  RunShortToLong(System(), host);
  EXPECT_EQ(host.Events, (Names{"gave up on " + MakeRunFolder(folder.Path(), System()), "reread"}));
  EXPECT_EQ(folder.Names(), Names{"a.jpg"});

  other.reset();  // that run ends: the next one needs no wait
  RecordingHost after(folder.Path());
  RunShortToLong(System(), after);
  EXPECT_EQ(folder.Names(), Names{"1970-01-01 00;00 a.jpg"});
}

// Another run holds the folder, and the host waits its own way until that run has gone:
// once it holds the lock, this run goes ahead as usual, without a wait of its own.
TEST(RenameRunTest, AHostThatWaitsItsOwnWayHasTheRunGoAhead) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  struct WaitingHost : RecordingHost {
    using RecordingHost::RecordingHost;
    bool WaitForFolder(Folder& held) override {
      Events.push_back("wait " + held.Path());
      Other.reset();  // the other run ends
      return held.TryLockForRun();
    }
    std::unique_ptr<Folder> Other;
  } host(folder.Path());
  host.Other = test::Opened(folder.Path());
  ASSERT_TRUE(host.Other->TryLockForRun());
  RunShortToLong(System(), host);
  EXPECT_EQ(folder.Names(), Names{"1970-01-01 00;00 a.jpg"});
  EXPECT_EQ(host.Events, Events({"wait " + MakeRunFolder(folder.Path(), System()), "begin 1"}, 1,
                                {"end", "reread"}));
}

// A host whose closing calls fail. When one fails while an error is on its way, the first
// error wins: the step's error reaches the caller, and every closing call is still made.
TEST(RenameRunTest, WhenAClosingCallFailsTheFirstErrorWins) {
  struct FailingHost : RecordingHost {
    using RecordingHost::RecordingHost;
    void EndProgress() override {
      RecordingHost::EndProgress();
      if (FailEnd) throw std::runtime_error("the progress would not end");
    }
    void RereadFileList() override {
      RecordingHost::RereadFileList();
      if (FailReread) throw std::runtime_error("the list would not re-read");
    }
    bool FailEnd = false;
    bool FailReread = false;
  };
  const struct {
    const char* Tag;  // the picture's bytes
    bool FailEnd;
    bool FailReread;
    std::string Error;  // what reaches the caller
  } cases[] = {
      {"TimeDate:x\r", true, true, InvalidIntegerMessage("x")},
      {"TimeDate:x\r", false, true, InvalidIntegerMessage("x")},
      {"TimeDate:0\r", true, true, "the progress would not end"},
      {"TimeDate:0\r", false, true, "the list would not re-read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Error);
    TempFolder folder;
    folder.WriteFile("a.jpg", c.Tag);
    FailingHost host(folder.Path());
    host.FailEnd = c.FailEnd;
    host.FailReread = c.FailReread;
    try {
      RunShortToLong(System(), host);
      ADD_FAILURE() << "the run ended without an error";
    } catch (const std::exception& error) {
      EXPECT_EQ(error.what(), c.Error);
    }
    EXPECT_EQ(host.Events.front(), "begin 1");
    EXPECT_EQ(Names(host.Events.end() - 2, host.Events.end()), (Names{"end", "reread"}));
  }
}

// What a run takes is the options' to say: more patterns, each searched in turn, and other
// tests of a name, for either way.
TEST(RenameRunTest, TheOptionsSayWhichNamesARunTakes) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "b.jpeg", "a-long-name-of-a-picture.jpg", "c.png"}) {
    folder.WriteFile(name, "TimeDate:0\r");
  }
  RunOptions options;
  options.Patterns = {"*.jpg", "*.jpeg"};
  options.ShortNames = [](std::string_view name) { return !IsDatedName(name); };
  RecordingHost toLong(folder.Path());
  RunShortToLong(System(), toLong, options);
  EXPECT_EQ(folder.Names(), (Names{"1970-01-01 00;00 a-long-name-of-a-picture.jpg",
                                   "1970-01-01 00;00 a.jpg", "1970-01-01 00;00 b.jpeg", "c.png"}));
  ASSERT_EQ(toLong.Outcomes.size(), 3u);
  EXPECT_EQ(toLong.Outcomes.back().OldName, "b.jpeg");  // after every *.jpg name

  // Taking the dates off with the options' patterns and its own test, the dated shape: the
  // long dated name has more than 31 bytes.
  RecordingHost toShort(folder.Path());
  RunLongToShort(System(), toShort, options);
  EXPECT_EQ(folder.Names(),
            (Names{"1970-01-01 00;00 a-long-name-of-a-picture.jpg", "a.jpg", "b.jpeg", "c.png"}));
}

}  // namespace
}  // namespace hizuke
