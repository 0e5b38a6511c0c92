// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hizuke {

// The platform's text-to-whole-number conversion: leading spaces, then an optional sign and
// decimal digits (-2147483647..2147483647), or "$" and at most eight significant hex digits
// read as a signed 32-bit pattern. Nothing else may follow.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt; a text that is not a whole number raises EConvertError naming it.
std::int32_t StrToInt(std::string_view text);

// The same conversion of a text that arrives in pieces, of any number and length: its result
// is TryStrToInt's of the pieces joined. It holds no piece, so a text of any length (spaces,
// zeros) takes no memory, and once the text can no longer be a whole number, further pieces
// cost nothing.
class StrToIntStream {
 public:
  void Feed(std::string_view piece);
  // TryStrToInt of the text fed so far.
  std::optional<std::int32_t> Result() const;
  // The text fed so far is no whole number, whatever follows.
  bool Failed() const { return state_ == State::Failed; }

 private:
  void Take(char c);
  void TakeDecimal(char c);
  void TakeHex(char c);

  enum class State : unsigned char {
    Spaces,   // nothing but spaces yet
    Signed,   // a sign, no digit yet
    Decimal,  // decimal digits
    Dollar,   // "$", no digit yet
    Hex,      // hex digits after "$"
    Failed,
  };
  State state_ = State::Spaces;
  bool negative_ = false;
  std::uint32_t value_ = 0;   // the decimal magnitude, or the hex digits' bits
  unsigned significant_ = 0;  // hex digits after the leading zeros
};

}  // namespace hizuke
