// SPDX-License-Identifier: MIT
// hizuke-cli.exe in the Japanese prefix: the platform's messages as a Japanese system shows
// them, in code page 932, in the error format of every other error, with the bytes of a tag
// value that are no text there escaped; and the command line's own texts in Japanese too.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/CliTexts.h"
#include "tests/support/ExeDriver.h"
#include "tests/support/TempFolder.h"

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
    EXPECT_EQ(
        Lines(run.Out),
        InCodePage932(L"1 件を選択、0 件の名前を変更、0 件はそのまま、1 件で中断、0 件は未処理\n"));
    if (c.bytes.empty()) {
      RemoveDirectoryA(file.c_str());
    } else {
      DeleteFileA(file.c_str());
    }
  }
}

TEST(CliCodePageTest, TheCommandLinesOwnTextsAreJapaneseInCodePage932) {
  TempFolder folder;
  const CliTexts said = CliTextsOn(folder, HIZUKE_CLI_PATH);
  EXPECT_EQ(said.Plan.ExitCode, 0u);
  EXPECT_EQ(said.Plan.Out,
            InCodePage932(L"a.jpg -> 1970-01-01 00;00 a.jpg  (同じ名前がある: そのままの予定)\n"
                          L"1 件を選択、0 件の名前を変更予定、1 件はそのままの予定\n"));
  EXPECT_EQ(said.Plan.Err, InCodePage932(L"hizuke-cli: 12 バイトを超える名前の 1 件は対象外です "
                                         L"(--any-length で対象になります)\n"));
  EXPECT_EQ(said.Help.ExitCode, 0u);
  const std::string usage =
      InCodePage932(L"使い方: hizuke-cli [-n] [-v] [-k] [--all] [--any-length] [--no-exif]\n");
  EXPECT_EQ(said.Help.Out.rfind(usage, 0), 0u) << said.Help.Out;
  EXPECT_NE(said.Help.Out.find(InCodePage932(L"\n終了ステータス:\n")), std::string::npos);
  EXPECT_EQ(said.Wrong.ExitCode, 2u);
  EXPECT_EQ(said.Wrong.Err,
            InCodePage932(L"hizuke-cli: --keep-going は short-to-long でのみ使えます\n"
                          L"詳しくは 'hizuke-cli --help' を実行してください。\n"));

  folder.WriteFile("b.jpg", "TimeDate:946720800\r");
  const ExeResult run = RunExe(HIZUKE_CLI_PATH, "-v short-to-long", folder.Path());
  EXPECT_EQ(run.ExitCode, 0u);
  for (const wchar_t* line :
       {L"b.jpg -> 2000-01-01 10;00 b.jpg  (時刻: タグ)\n", L"a.jpg: そのまま (同じ名前がある)\n",
        L"IMG_20240615_143210.jpg: 対象外 (12 バイトを超える)\n",
        L"\n名前の変更方法: OS の名前変更機能\n",
        L"\n2 件を選択、1 件の名前を変更、1 件はそのまま\n"}) {
    EXPECT_NE(Lines(run.Out).find(InCodePage932(line)), std::string::npos) << Lines(run.Out);
  }
}

// 사진01.jpg has no form in code page 932 ("??01.jpg"): both runs pass it over, and the note
// and the verbose line that tell of it are Japanese.
TEST(CliCodePageTest, ANameTheCodePageCannotHoldIsToldOfInJapanese) {
  TempFolder folder;
  folder.WriteFile(std::wstring(L"사진01.jpg"), "TimeDate:946720800\r");
  folder.WriteFile("b.jpg", "TimeDate:946720800\r");
  const ExeResult toLong = RunExe(HIZUKE_CLI_PATH, "short-to-long", folder.Path());
  EXPECT_EQ(toLong.ExitCode, 0u);
  EXPECT_EQ(Lines(toLong.Out), InCodePage932(L"1 件を選択、1 件の名前を変更、0 件はそのまま\n"));
  EXPECT_EQ(
      Lines(toLong.Err),
      InCodePage932(L"hizuke-cli: コードページで表せない文字を含む名前の 1 件は対象外です\n"));
  const ExeResult toShort = RunExe(HIZUKE_CLI_PATH, "-v long-to-short", folder.Path());
  EXPECT_EQ(toShort.ExitCode, 0u);
  const std::string out = Lines(toShort.Out);
  EXPECT_NE(out.find(InCodePage932(L"??01.jpg: 対象外 (コードページで表せない文字を含む)\n")),
            std::string::npos)
      << out;
  EXPECT_TRUE(out.ends_with(InCodePage932(L"1 件を選択、1 件の名前を変更、0 件はそのまま\n")))
      << out;
}

}  // namespace
}  // namespace hizuke::test
