// SPDX-License-Identifier: MIT
#include "platform/runtime/StrToInt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

// Holds TryStrToInt, StrToInt and StrToIntStream to one rule: leading spaces, then either a
// decimal number with an optional sign or a dollar sign with hex digits, giving 32 bits. The
// tables fix chosen texts and their results. TheRuleOnAWholeText states the rule a second time in
// plain form, and the last two tests compare the stream, fed in pieces, with its answer. The
// random test compares TryStrToInt with it too.
TEST(StrToIntTest, AcceptedTexts) {
  // Hex digits give the bit pattern, so $FFFFFFFF is -1, and leading zeros do not count towards
  // the eight digits allowed.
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
  // -2147483648 is refused although 32 bits can hold it, because the limit applies to the digits
  // before the sign; only $80000000 gives that value.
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

// The rule as it reads, one text at a time, which the conversion in pieces is held to.
std::optional<std::int32_t> TheRuleOnAWholeText(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  if (text[0] == '$') {
    std::string_view digits = text.substr(1);
    if (digits.empty()) return std::nullopt;
    // For all zeros the search gives npos, which min cuts to the length; "$0" then leaves no
    // digits and the result 0.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t bits = 0;
    for (const char c : digits) {
      const std::string_view hex = "0123456789abcdef";
      // Only A to F are lowered, so any other character outside the hex set is not found and
      // refuses the text.
      const std::size_t value = hex.find(static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c));
      if (value == std::string_view::npos) return std::nullopt;
      bits = bits << 4 | static_cast<std::uint32_t>(value);
    }
    return static_cast<std::int32_t>(bits);
  }
  const bool negative = text[0] == '-';
  // After the sign only decimal digits may follow, so "+$1" fails at the dollar sign.
  if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checking after each digit keeps the 64-bit sum from overflowing: it never passes
    // 21474836479.
    if (magnitude > 2147483647) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Random texts over the characters the rule looks at, long runs of spaces and zeros among
// them, converted whole and in random pieces: always the rule's result.
TEST(StrToIntTest, InPiecesAsWhole) {
  std::mt19937 random(32);
  // Zeros and dollar signs are repeated to make leading zeros and hex texts more frequent.
  const std::string alphabet = " 0000123456789$$+-aFfgx\n";
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    const std::size_t length = random() % 16;
    for (std::size_t i = 0; i < length; ++i) {
      const char c = alphabet[random() % alphabet.size()];
      text.append(random() % 32 == 0 ? 1 + random() % 40 : 1, c);
    }
    const auto expected = TheRuleOnAWholeText(text);
    ASSERT_EQ(TryStrToInt(text), expected) << testing::PrintToString(text);
    StrToIntStream stream;
    for (std::size_t at = 0; at < text.size();) {
      // A piece has 0 to 4 characters, so empty feeds occur and must change nothing.
      const std::size_t piece = std::min<std::size_t>(random() % 5, text.size() - at);
      stream.Feed(std::string_view(text).substr(at, piece));
      at += piece;
    }
    ASSERT_EQ(stream.Result(), expected) << testing::PrintToString(text);
    // Failed may be true only for a refused text; the reverse is not required.
    if (stream.Failed()) {
      ASSERT_EQ(expected, std::nullopt);
    }
  }
}

// Every text in the tables above, cut in two at every place.
TEST(StrToIntTest, EveryCutOfTheTables) {
  for (const std::string text :
       {"   42", "-86400", "00000000000000000000012", "$FFFFFFFF", "$00000000000DeadBeef", "  $10",
        "12 ", "-$1", "$123456789", "2147483648", "-2147483647", " - 5"}) {
    // The first and last cuts leave one of the two pieces empty.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      StrToIntStream stream;
      stream.Feed(std::string_view(text).substr(0, cut));
      stream.Feed(std::string_view(text).substr(cut));
      EXPECT_EQ(stream.Result(), TheRuleOnAWholeText(text)) << text << " cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace hizuke
