// SPDX-License-Identifier: MIT
#include "platform/runtime/StrToInt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

TEST(StrToIntTest, AcceptedTexts) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"0", 0},
      {"946720800", 946720800},
      {"   42", 42},
      {"+7", 7},
      {"-86400", -86400},
      {"00000000000000000000012", 12},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"$0", 0},
      {"$ff", 255},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"$7fffffff", 2147483647},
      {"$00000000000DeadBeef", static_cast<std::int32_t>(0xDEADBEEFu)},
      {"  $10", 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
}

TEST(StrToIntTest, RefusedTexts) {
  const char* const cases[] = {
      "",    " ",          "-",    "+",    "$",   "-2147483648", "2147483648", "99999999999",
      "12 ", "12\n",       "1\n2", " - 5", "\t5", "5x",          "0x10",       "-$1",
      "+$1", "$123456789", "$fg",  "1.5",  "1e3", "$ 1",         "--1",        "\xEF\xBC\x91",
  };
  for (const char* text : cases) EXPECT_EQ(TryStrToInt(text), std::nullopt) << text;
}

TEST(StrToIntTest, RefusalNamesTheText) {
  EXPECT_THAT([&] { StrToInt("12 "); }, testing::ThrowsMessage<EConvertError>(
                                            InPlatformCodePage("'12 ' は整数ではありません")));
  EXPECT_THAT([&] { StrToInt(""); },
              testing::ThrowsMessage<EConvertError>(InPlatformCodePage("'' は整数ではありません")));
}

}  // namespace
}  // namespace hizuke
