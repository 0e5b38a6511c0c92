// SPDX-License-Identifier: MIT
// The language a Windows system is given: Japanese where the user's display language is
// Japanese, and wherever the ANSI code page is Japanese's, whatever the display language.
// Run in the Japanese prefix and again with the two taken apart (WineTests.cmake): code
// page 932 under an English display language, and a Japanese display language over code
// page 1252, where the one Japanese text that has its form in that code page shows.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/runtime/Language.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

bool JapaneseDisplay() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

TEST(Win32LanguageTest, JapaneseWhereTheDisplayOrTheCodePageIsJapanese) {
  UseUserLanguage();
  std::printf("  code page %u, display language %04x\n", GetACP(),
              static_cast<unsigned>(GetUserDefaultUILanguage()));
  if (GetACP() == 932) {
    EXPECT_EQ(Translated("not a folder"), test::InCodePage932(L"フォルダーではありません"));
  } else if (JapaneseDisplay()) {
    // The Japanese catalogue's "EXIF" is all the code page can show of it; the rest falls
    // back to English, which the code page holds.
    EXPECT_EQ(Translated("exif"), "EXIF");
    EXPECT_EQ(Translated("not a folder"), "not a folder");
  } else {
    EXPECT_EQ(Translated("exif"), "exif");
  }
}

}  // namespace
}  // namespace hizuke
