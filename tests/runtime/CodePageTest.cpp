// SPDX-License-Identifier: MIT
#include "platform/runtime/CodePage.h"

#include <gtest/gtest.h>

namespace hizuke {
namespace {

struct LastCharCase {
  std::string text;
  CharWidthRule rule;
  char c;
  bool expected;
};

TEST(CodePageTest, LastCharIsLooksAtCharactersNotBytes) {
  const LastCharCase cases[] = {
      {"C:\\", ShiftJisCharWidth, '\\', true},
      {"C:\\Photos", ShiftJisCharWidth, '\\', false},
      // 表 is 0x95 0x5C: its trail byte is the backslash's byte.
      {"C:\\\x95\x5C", ShiftJisCharWidth, '\\', false},
      {"C:\\\x95\x5C\\", ShiftJisCharWidth, '\\', true},
      // A lone lead byte before a backslash is no double-byte character: the pair is.
      {"C:\\x\x95\\", ShiftJisCharWidth, '\\', false},
      {"\\", ShiftJisCharWidth, '\\', true},
      {"", ShiftJisCharWidth, '\\', false},
      // The same bytes in single-byte terms.
      {"C:\\\x95\x5C", Utf8CharWidth, '\\', true},
      {"/home/\xE5\x86\x99\xE7\x9C\x9F", Utf8CharWidth, '/', false},
      {"/home/\xE5\x86\x99\xE7\x9C\x9F/", Utf8CharWidth, '/', true},
      // A broken sequence: the lead byte does not swallow the slash after it.
      {"/tmp/\xE3/", Utf8CharWidth, '/', true},
      {"/tmp/\xE3\x81/", Utf8CharWidth, '/', true},
      {"/", Utf8CharWidth, '/', true},
  };
  for (const LastCharCase& c : cases) {
    EXPECT_EQ(LastCharIs(c.text, c.c, c.rule), c.expected) << testing::PrintToString(c.text);
  }
}

TEST(CodePageTest, FullStopIsAddedAfterCharactersGreaterThanStop) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"Done.", "Done."},
      {"(x)", "(x)"},
      {"a-", "a-"},
      {"abc", "abc."},
      {"9", "9."},
      {"ﾌｧｲﾙ /x/f.jpg は開けません", "ﾌｧｲﾙ /x/f.jpg は開けません."},
      {"日付に変換できない値が渡されました", "日付に変換できない値が渡されました."},
  };
  for (const auto& c : cases) EXPECT_EQ(WithFullStop(c.message, Utf8CharWidth), c.shown);
  // In Shift-JIS, too, a Japanese last character gets its full stop.
  EXPECT_EQ(WithFullStop("\x82\xA0", ShiftJisCharWidth), "\x82\xA0.");
}

}  // namespace
}  // namespace hizuke
