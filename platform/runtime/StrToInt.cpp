// SPDX-License-Identifier: MIT
#include "platform/runtime/StrToInt.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::size_t at = 0;
  while (at < digits.size() && digits[at] == '0') ++at;
  // Leading zeros are not counted, so "$000000001" gives 1; a ninth significant digit would push
  // the first out of `bits`.
  if (digits.size() - at > 8) return std::nullopt;
  std::uint32_t bits = 0;
  for (; at < digits.size(); ++at) {
    const int value = HexDigitValue(digits[at]);
    if (value < 0) return std::nullopt;
    bits = (bits << 4) | static_cast<std::uint32_t>(value);
  }
  // The top bit becomes the sign: "$FFFFFFFF" gives -1, and "$80000000" gives -2147483648, which
  // ParseDecimal refuses.
  return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Also refuses a sign with no digits after it.
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kLimit = 2147483647;  // the same on both sides: -2^31 is refused
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so the product above stays below 2^35 and a long run of digits
    // cannot overflow.
    if (magnitude > kLimit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  // Empty or all spaces; past this, text[0] exists.
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  // A sign is read only by ParseDecimal, so "-$10" and "$-10" are both refused.
  if (text[0] == '$') return ParseHex(text.substr(1));
  return ParseDecimal(text);
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw EConvertError(InvalidIntegerMessage(text));
}

}  // namespace hizuke
