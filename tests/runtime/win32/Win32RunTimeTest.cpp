// SPDX-License-Identifier: MIT
// The Win32 run-time layer on real folders, in the active code page (932 under the tests'
// Wine): the search with its aliases and attributes, the no-sharing open, MoveFileA, the
// packed local time, the lead-byte rule and the messages' code page.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/CaptureTime.h"
#include "engine/RenameRun.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/win32/Win32Parts.h"
#include "tests/support/Opened.h"
#include "tests/support/ReadWhole.h"
#include "tests/support/SearchOrder.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::InCodePage932;
using test::Opened;
using test::TempFolder;

std::vector<std::string> Found(const std::string& pattern, int attributes) {
  std::vector<std::string> names = test::NamesInSearchOrder(pattern, attributes);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Win32RunTimeTest, TheActiveCodePageIs932) {
  ASSERT_EQ(GetACP(), 932u) << "run under a Japanese locale (LANG=ja_JP.UTF-8)";
  EXPECT_EQ(RunTime::Default().PathDelimiter(), '\\');
  const CharWidthRule width = RunTime::Default().CharWidth();
  EXPECT_EQ(width("\x95\x5C"), 2u);  // 表: its second byte is a backslash
  EXPECT_EQ(width("\\"), 1u);
  EXPECT_EQ(width("\xB1"), 1u);  // half-width katakana is one byte
  EXPECT_FALSE(LastCharIs("C:\\\x95\x5C", '\\', width));
  EXPECT_TRUE(LastCharIs("C:\\\x95\x5C\\", '\\', width));
}

TEST(Win32RunTimeTest, SearchMatchesAliasesAndGivesFullNames) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "B.JPG", "x.jpgx", "c.jpeg", "d.txt", "hidden.jpg"}) {
    folder.WriteFile(name, "");
  }
  folder.SetAttributes("hidden.jpg", FILE_ATTRIBUTE_HIDDEN);
  folder.MakeFolder("f.jpg");
  const std::string pattern = folder.PathOf("*.jpg");
  // Mask 63 admits every kind; x.jpgx matches through its alias, and comes by its full name.
  EXPECT_EQ(Found(pattern, faAnyFile),
            (std::vector<std::string>{"B.JPG", "a.jpg", "f.jpg", "hidden.jpg", "x.jpgx"}));
  // Without the bits, hidden entries and folders are left out.
  EXPECT_EQ(Found(pattern, 0), (std::vector<std::string>{"B.JPG", "a.jpg", "x.jpgx"}));
  EXPECT_TRUE(Found(folder.PathOf("nothing\\*.jpg"), faAnyFile).empty());
}

TEST(Win32RunTimeTest, HeldOpenFileCannotBeReadAndAFolderCannotBeOpened) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "bytes");
  folder.MakeFolder("f.jpg");
  const auto opened = Opened(folder.Path());
  EXPECT_EQ(test::ReadWholeFile(*opened, "a.jpg"), "bytes");
  {
    const test::HeldOpen held(folder.PathOf("a.jpg"));
    ASSERT_TRUE(held.IsOpen());
    EXPECT_THROW(opened->OpenSequential("a.jpg"), EFOpenError);
  }
  EXPECT_EQ(test::ReadWholeFile(*opened, "a.jpg"), "bytes");
  EXPECT_THROW(opened->OpenSequential("f.jpg"), EFOpenError);
  EXPECT_THROW(opened->OpenSequential("missing.jpg"), EFOpenError);
}

// A file is held open, shared with no one, for the whole of its read, piece by piece: no other
// program can open it in the middle; once the read is over, it can.
TEST(Win32RunTimeTest, AFileBeingReadCannotBeOpenedByAnotherProgram) {
  TempFolder folder;
  folder.WriteFile("a.jpg", std::string(600000, 'x'));
  const auto opened = Opened(folder.Path());
  {
    const std::unique_ptr<SequentialFile> file = opened->OpenSequential("a.jpg");
    char piece[4096];
    std::size_t read = file->Read(piece, sizeof piece);
    const test::HeldOpen other(folder.PathOf("a.jpg"));
    EXPECT_FALSE(other.IsOpen()) << "opened in the middle of its read";
    for (std::size_t got; (got = file->Read(piece, sizeof piece)) > 0;) read += got;
    EXPECT_EQ(read, 600000u);
    EXPECT_FALSE(test::HeldOpen(folder.PathOf("a.jpg")).IsOpen()) << "opened after its last byte";
  }
  EXPECT_TRUE(test::HeldOpen(folder.PathOf("a.jpg")).IsOpen());
}

TEST(Win32RunTimeTest, LastWriteIsLocalTimePacked) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "");
  // The test's local time is turned into UTC by Windows' own rules, then read back.
  SYSTEMTIME local{};
  local.wYear = 2001, local.wMonth = 2, local.wDay = 3, local.wHour = 4, local.wMinute = 5,
  local.wSecond = 6;
  SYSTEMTIME utc;
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
  folder.SetLastWrite("a.jpg", utc);
  const auto opened = Opened(folder.Path());
  const auto packed = opened->LastWriteDosTime("a.jpg");
  ASSERT_TRUE(packed.has_value());
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", FileDateToDateTime(*packed)),
            "2001-02-03 04:05:06");
  EXPECT_FALSE(opened->LastWriteDosTime("missing.jpg").has_value());

  // The packed form holds 1980 to 2107 only; there is none for a time outside.
  for (const WORD year : {1975, 1979, 2108, 2200}) {
    SYSTEMTIME outside{};
    outside.wYear = year, outside.wMonth = 6, outside.wDay = 1, outside.wHour = 12;
    folder.SetLastWrite("a.jpg", outside);
    EXPECT_FALSE(opened->LastWriteDosTime("a.jpg").has_value()) << year;
  }
  SYSTEMTIME last{};
  last.wYear = 2107, last.wMonth = 6, last.wDay = 1, last.wHour = 12;
  folder.SetLastWrite("a.jpg", last);
  EXPECT_TRUE(opened->LastWriteDosTime("a.jpg").has_value());
}

TEST(Win32RunTimeTest, MessagesAreInTheActiveCodePageAndPathsStayBytes) {
  const std::string path = "C:\\\x95\x5C\\a.jpg";
  EXPECT_EQ(FileOpenMessage(path),
            InCodePage932(L"ﾌｧｲﾙ ") + path + InCodePage932(L" は開けません"));
  EXPECT_EQ(FileOpenMessage(path).substr(0, 5), "\xCC\xA7\xB2\xD9 ");
  EXPECT_EQ(DateEncodeMessage(), InCodePage932(L"日付に変換できない値が渡されました"));
  EXPECT_EQ(StreamReadMessage(), InCodePage932(L"ｽﾄﾘｰﾑからの読み込みｴﾗｰ"));
  EXPECT_EQ(OutOfMemoryMessage(), InCodePage932(L"ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました"));
  EXPECT_EQ(InvalidIntegerMessage("1x"), "'1x' " + InCodePage932(L"は整数ではありません"));
  // The error box's full stop goes after the last character, a double-byte one here.
  EXPECT_EQ(WithFullStop(DateEncodeMessage(), RunTime::Default().CharWidth()),
            DateEncodeMessage() + ".");
}

TEST(Win32RunTimeTest, SearchHandsOutExactNamesAndMarksTheRest) {
  const struct {
    const wchar_t* wide;
    std::string handedOut;
  } cases[] = {
      {L"表紙.jpg", "\x95\x5C\x8E\x86.jpg"},  // exact, 0x5C a trail byte
      {L"ｶﾒﾗ.jpg", "\xB6\xD2\xD7.jpg"},
      {L"¥..¥x.jpg", "?..?x.jpg"},  // no best fit to the backslash
      {L"é.jpg", "?.jpg"},
      {L"한.jpg", "?.jpg"},
      {L"\U0001F600.jpg", "?.jpg"},  // one mark for a surrogate pair
      {L"a:b.jpg", "a?b.jpg"},       // exact, but a stream colon
      {L"a\\b.jpg", "a?b.jpg"},      // as Wine shows a Linux name
      {L"x.jpg ", "x.jpg?"},         // the path parser would drop the space
      {L"x.jpg.", "x.jpg?"},
  };
  for (const auto& name : cases) {
    EXPECT_EQ(win32::NameForSearch(name.wide), name.handedOut) << name.handedOut;
  }
}

TEST(Win32RunTimeTest, EveryCallRefusesANameThatIsNotPlain) {
  TempFolder folder;
  folder.WriteFile(L"é.jpg", "bytes");
  folder.WriteFile("e.jpg", "other");
  // é has no form in the code page: it comes as "?.jpg", never as its look-alike e.jpg.
  std::vector<std::string> found = test::NamesInSearchOrder(folder.PathOf("*.jpg"));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"?.jpg", "e.jpg"}));
  const auto opened = Opened(folder.Path());
  for (const char* name : {"?.jpg", "*.jpg", "a:b.jpg", "e.jpg ", "e.jpg.", "sub\\e.jpg"}) {
    EXPECT_THROW(opened->OpenSequential(name), EFOpenError) << name;
    EXPECT_FALSE(opened->LastWriteDosTime(name).has_value()) << name;
    EXPECT_FALSE(opened->Questions().EntryExists(name)) << name;
    EXPECT_EQ(opened->RenameFile(name, "new.jpg").Refused, Refusal::NotUsable) << name;
    EXPECT_EQ(opened->RenameFile("e.jpg", name).Refused, Refusal::NotUsable) << name;
    EXPECT_EQ(opened->Questions().RenameRefusalFor(name, "new.jpg", {}), Refusal::NotUsable)
        << name;
  }
  EXPECT_EQ(folder.WideNames(), (std::vector<std::wstring>{L"e.jpg", L"é.jpg"}));
  EXPECT_EQ(folder.ReadFile("e.jpg"), "other");
}

}  // namespace
}  // namespace hizuke
