// SPDX-License-Identifier: MIT
// The Windows programs in an English Wine prefix (English display language, code page 1252):
// the platform's messages in English, in the run-time layer, the command line and the
// window's error box, and the text a message shows as that code page has it.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/runtime/Messages.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Form.h"
#include "tests/support/TempFolder.h"
#include "tests/windows/ExeDriver.h"
#include "tests/windows/WindowFixture.h"

namespace hizuke::test {
namespace {

// Checks the English messages from the inside out: the message functions and the escaping first,
// then the command line's streams, the form's error box in this process, and the box of a
// separately started program. The expected texts hold only under an English display language and
// code page 1252, so when this first test fails, failures in the others follow from the prefix.
// The run tests provoke errors in two ways, with a folder named like a picture and with a tag
// value that is no number.
TEST(EnglishTest, ThePrefixIsAnEnglishOne) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_ENGLISH);
}

TEST(EnglishTest, ThePlatformsMessagesAreEnglish) {
  // These texts have no full stop; the command line and the box show them with one, as the tests
  // below expect.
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
  // 0x81 is unassigned here and shows as \x81, while 0xE9 is a letter and stays.
  folder.WriteFile("a.jpg", "TimeDate:12\x81\xE9\r");
  folder.MakeFolder("b.jpg");
  const ExeResult run = RunExe(HIZUKE_CLI_EXE, "-k short-to-long", folder.Path());
  EXPECT_EQ(run.ExitCode, 1u);
  const std::string a = folder.PathOf("a.jpg");
  const std::string b = folder.PathOf("b.jpg");
  const std::string told[] = {"hizuke-cli: " + a + ": '12\\x81\xE9' is not a whole number.\n",
                              "hizuke-cli: " + b + ": Cannot open file " + b + ".\n"};
  const std::string err = Lines(run.Err);
  // Either order of the two files passes, since -k lets the run go on after the first failure.
  EXPECT_TRUE(err == told[0] + told[1] || err == told[1] + told[0]) << err;
  EXPECT_EQ(Lines(run.Out), "2 selected, 0 renamed, 0 kept, 2 failed\n");
}

TEST(EnglishTest, TheWindowsErrorBoxIsEnglish) {
  TempFolder folder;
  folder.MakeFolder("x.jpg");
  const auto form = ShowFormAt(folder.Path());
  {
    // In place before the click: SendMessageA returns only when the click's handler has, and that
    // waits for the box.
    BoxAnswerer answerer;
    SendMessageA(HandleOf(*form->Button1), BM_CLICK, 0, 0);
    ASSERT_TRUE(answerer.Seen().Seen);
    EXPECT_EQ(answerer.Seen().Text, "Cannot open file " + folder.PathOf("x.jpg") + ".");
  }
  // With the folder gone the next run gets as far as v.jpg.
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
  // Posted, not sent, so that the test goes on to find and answer the box while the program is
  // still inside the click.
  PostMessageA(GetDlgItem(window, FirstControlId + 3), BM_CLICK, 0, 0);
  const HWND box = WaitFor([&] { return WindowOfProcess("#32770", "hizuke", hizuke.Id()); });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), "Cannot open file " + folder.PathOf("sub.jpg") + ".");
  PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  // Gives the main window once the box is gone, which turns WaitFor into a wait for the box to
  // close.
  EXPECT_NE(WaitFor([&] { return IsWindow(box) ? nullptr : window; }), nullptr);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(hizuke.Ended(), 0u);
}

}  // namespace
}  // namespace hizuke::test
