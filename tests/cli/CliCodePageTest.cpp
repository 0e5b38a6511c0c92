// SPDX-License-Identifier: MIT
// hizuke-cli.exe in the Japanese prefix: the platform's messages as a Japanese system shows
// them, in code page 932, in the error format of every other error, with the bytes of a tag
// value that are no text there escaped.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/TempFolder.h"
#include "tests/support/ExeDriver.h"

namespace hizuke::test {
namespace {

TEST(CliCodePageTest, ErrorsAreTheJapaneseMessagesInCodePage932) {
  TempFolder folder;
  folder.MakeFolder("sub");
  const std::string sub = folder.PathOf("sub");
  const std::string file = sub + "\\b.jpg";
  const struct {
    const char* title;
    std::string bytes;  // empty: b.jpg is a folder
    std::string message;
  } cases[] = {
      // あ is 0x82 0xA0 in code page 932: text, left as it is; 0xFF is none.
      {"tag value", "TimeDate:12\x82\xA0\xFF\r",
       "'12\x82\xA0\\xFF' " + InCodePage932(L"は整数ではありません") + "."},
      {"folder named like a picture", "",
       InCodePage932(L"ﾌｧｲﾙ ") + file + InCodePage932(L" は開けません") + "."},
  };
  for (const auto& c : cases) {
    if (c.bytes.empty()) {
      CreateDirectoryA(file.c_str(), nullptr);
    } else {
      folder.WriteFile("sub\\b.jpg", c.bytes);
    }
    const ExeResult run = RunExe(HIZUKE_CLI_PATH, "short-to-long sub", folder.Path());
    EXPECT_EQ(run.ExitCode, 1u) << c.title;
    EXPECT_EQ(Lines(run.Err), "hizuke-cli: " + file + ": " + c.message + "\n") << c.title;
    EXPECT_EQ(Lines(run.Out), "1 selected, 0 renamed, 0 kept, 1 stopped the run, 0 not reached\n");
    if (c.bytes.empty()) {
      RemoveDirectoryA(file.c_str());
    } else {
      DeleteFileA(file.c_str());
    }
  }
}

}  // namespace
}  // namespace hizuke::test
