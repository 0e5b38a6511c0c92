// SPDX-License-Identifier: MIT
// The Windows programs in an English Wine prefix (English display language, code page 1252):
// the platform's messages in English, in the run-time layer, the command line and the
// window's error box, and the text a message shows as that code page has it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/runtime/Messages.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Form.h"
#include "tests/support/CliTexts.h"
#include "tests/support/ExeDriver.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

TEST(EnglishTest, ThePrefixIsAnEnglishOne) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_ENGLISH);
}

TEST(EnglishTest, ThePlatformsMessagesAreEnglish) {
  EXPECT_EQ(FileOpenMessage("C:\\x\\b.jpg"), "Cannot open file C:\\x\\b.jpg");
  EXPECT_EQ(InvalidIntegerMessage("1x"), "'1x' is not a whole number");
  EXPECT_EQ(DateEncodeMessage(), "The value cannot be converted to a date");
  EXPECT_EQ(StreamReadMessage(), "Error reading from the stream");
  EXPECT_EQ(OutOfMemoryMessage(), "Out of memory while expanding the memory stream");
}

// What is text in code page 1252 is left; its five unassigned bytes, the controls and its one
// format character, the soft hyphen, are not.
TEST(EnglishTest, PrintableTextIsThatOfCodePage1252) {
  EXPECT_EQ(Printable("caf\xE9 \x80 \x82\xA0\xFF"), "caf\xE9 \x80 \x82\xA0\xFF");
  EXPECT_EQ(Printable("\x81\x8D\x8F\x90\x9D"), "\\x81\\x8D\\x8F\\x90\\x9D");
  EXPECT_EQ(Printable("\x1B[2J\n\x7F"), "\\x1B[2J\\x0A\\x7F");
  EXPECT_EQ(Printable("soft\xADhyphen"), "soft\\xADhyphen");
}

TEST(EnglishTest, TheCommandLineTellsItsErrorsInEnglish) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:12\x81\xE9\r");
  folder.MakeFolder("b.jpg");
  const ExeResult run = RunExe(HIZUKE_CLI_PATH, "-k short-to-long", folder.Path());
  EXPECT_EQ(run.ExitCode, 1u);
  const std::string a = folder.PathOf("a.jpg");
  const std::string b = folder.PathOf("b.jpg");
  const std::string told[] = {"hizuke-cli: " + a + ": '12\\x81\xE9' is not a whole number.\n",
                              "hizuke-cli: " + b + ": Cannot open file " + b + ".\n"};
  const std::string err = Lines(run.Err);
  EXPECT_TRUE(err == told[0] + told[1] || err == told[1] + told[0]) << err;
  EXPECT_EQ(Lines(run.Out), "2 selected, 0 renamed, 0 kept, 2 failed\n");
}

TEST(EnglishTest, TheCommandLinesOwnTextsAreEnglish) {
  TempFolder folder;
  const CliTexts said = CliTextsOn(folder, HIZUKE_CLI_PATH);
  EXPECT_EQ(said.Plan.ExitCode, 0u);
  EXPECT_EQ(said.Plan.Out,
            "a.jpg -> 1970-01-01 00;00 a.jpg  (name taken: would be kept)\n"
            "1 selected, 0 would be renamed, 1 would be kept\n");
  EXPECT_EQ(said.Plan.Err,
            "hizuke-cli: 1 name longer than 12 bytes was left alone (--any-length takes it)\n");
  EXPECT_EQ(said.Help.ExitCode, 0u);
  EXPECT_EQ(said.Help.Out.rfind(
                "Usage: hizuke-cli [-n] [-v] [-k] [--all] [--any-length] [--no-exif]\n", 0),
            0u);
  EXPECT_EQ(said.Wrong.ExitCode, 2u);
  EXPECT_EQ(said.Wrong.Err,
            "hizuke-cli: --keep-going goes with short-to-long only\nTry 'hizuke-cli --help'.\n");
}

TEST(EnglishTest, TheWindowsErrorBoxIsEnglish) {
  TempFolder folder;
  folder.MakeFolder("x.jpg");
  const auto form = ShowFormAt(folder.Path());
  {
    BoxAnswerer answerer;
    SendMessageA(HandleOf(*form->Button1), BM_CLICK, 0, 0);
    ASSERT_TRUE(answerer.Seen().Seen);
    EXPECT_EQ(answerer.Seen().Text, "Cannot open file " + folder.PathOf("x.jpg") + ".");
  }
  RemoveDirectoryA(folder.PathOf("x.jpg").c_str());
  folder.WriteFile("v.jpg", "TimeDate:12\x1B\x81\xE9\r");
  BoxAnswerer answerer;
  SendMessageA(HandleOf(*form->Button1), BM_CLICK, 0, 0);
  ASSERT_TRUE(answerer.Seen().Seen);
  EXPECT_EQ(answerer.Seen().Text, "'12\\x1B\\x81\xE9' is not a whole number.");
}

TEST(EnglishTest, HizukeExeShowsItsErrorBoxInEnglish) {
  TempFolder folder;
  folder.MakeFolder("sub.jpg");
  Started hizuke(HIZUKE_EXE, folder.Path());
  ASSERT_TRUE(hizuke.Ok());
  const HWND window = WaitFor([&] { return WindowOfProcess("HizukeForm", nullptr, hizuke.Id()); });
  ASSERT_NE(window, nullptr);
  PostMessageA(GetDlgItem(window, FirstControlId + 3), BM_CLICK, 0, 0);
  const HWND box = WaitFor([&] { return WindowOfProcess("#32770", "hizuke", hizuke.Id()); });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), "Cannot open file " + folder.PathOf("sub.jpg") + ".");
  PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  EXPECT_NE(WaitFor([&] { return IsWindow(box) ? nullptr : window; }), nullptr);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(hizuke.Ended(), 0u);
}

// 写真01.jpg has no form in code page 1252: the search hands it out as "??01.jpg", which names
// nothing. Both runs pass it over, in the window and on the command line, and the ten others
// are dated and restored; no run stops.
TEST(EnglishTest, ANameTheCodePageCannotHoldIsPassedOverAndTheOthersAreDated) {
  TempFolder folder;
  folder.WriteFile(std::wstring(L"写真01.jpg"), "TimeDate:946720800\r");
  std::vector<std::wstring> dated = {L"写真01.jpg"};
  std::vector<std::wstring> shortNames = dated;
  for (int i = 0; i < 10; ++i) {
    const std::string name = NumberedName("DSC0000", i, ".JPG");
    folder.WriteFile(name, "TimeDate:946720800\r");
    shortNames.emplace_back(name.begin(), name.end());
    dated.push_back(L"2000-01-01 10;00 " + shortNames.back());
  }
  std::sort(dated.begin(), dated.end());
  std::sort(shortNames.begin(), shortNames.end());
  const auto form = ShowFormAt(folder.Path());
  for (const auto& [button, expected] :
       {std::pair{form->Button1, &dated}, std::pair{form->Button2, &shortNames}}) {
    BoxAnswerer answerer;
    SendMessageA(HandleOf(*button), BM_CLICK, 0, 0);
    EXPECT_FALSE(answerer.Seen().Seen) << answerer.Seen().Text;
    EXPECT_EQ(folder.WideNames(), *expected);
  }

  const std::string note =
      "hizuke-cli: 1 name with characters the code page cannot hold was left alone\n";
  const ExeResult toLong = RunExe(HIZUKE_CLI_PATH, "short-to-long", folder.Path());
  EXPECT_EQ(toLong.ExitCode, 0u);
  EXPECT_EQ(Lines(toLong.Out), "10 selected, 10 renamed, 0 kept\n");
  EXPECT_EQ(Lines(toLong.Err), note);
  EXPECT_EQ(folder.WideNames(), dated);
  const ExeResult toShort = RunExe(HIZUKE_CLI_PATH, "-v long-to-short", folder.Path());
  EXPECT_EQ(toShort.ExitCode, 0u);
  EXPECT_THAT(Lines(toShort.Out),
              testing::HasSubstr("??01.jpg: left alone (characters the code page cannot hold)\n"));
  EXPECT_THAT(Lines(toShort.Out), testing::EndsWith("10 selected, 10 renamed, 0 kept\n"));
  EXPECT_EQ(folder.WideNames(), shortNames);
}

}  // namespace
}  // namespace hizuke::test
