// SPDX-License-Identifier: MIT
#include "platform/runtime/StrToInt.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

constexpr std::uint32_t kDecimalLimit = 2147483647;  // the same on both sides: -2^31 is refused
constexpr unsigned kMostHexDigits = 8;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void StrToIntStream::Feed(std::string_view piece) {
  for (const char c : piece) {
    if (state_ == State::Failed) return;
    Take(c);
  }
}

void StrToIntStream::Take(char c) {
  switch (state_) {
    case State::Spaces:
      if (c == ' ') return;
      if (c == '$') {
        state_ = State::Dollar;
      } else if (c == '+' || c == '-') {
        negative_ = c == '-';
        state_ = State::Signed;
      } else {
        TakeDecimal(c);
      }
      return;
    case State::Signed:
    case State::Decimal:
      TakeDecimal(c);
      return;
    case State::Dollar:
    case State::Hex:
      TakeHex(c);
      return;
    case State::Failed:
      return;
  }
}

void StrToIntStream::TakeDecimal(char c) {
  if (!IsDigit(c)) {
    state_ = State::Failed;
    return;
  }
  const std::uint64_t next = std::uint64_t{value_} * 10 + static_cast<unsigned>(c - '0');
  if (next > kDecimalLimit) {
    state_ = State::Failed;
    return;
  }
  value_ = static_cast<std::uint32_t>(next);
  state_ = State::Decimal;
}

void StrToIntStream::TakeHex(char c) {
  const int digit = HexDigitValue(c);
  if (digit < 0) {
    state_ = State::Failed;
    return;
  }
  state_ = State::Hex;
  if (significant_ == 0 && digit == 0) return;  // any number of leading zeros
  if (++significant_ > kMostHexDigits) {
    state_ = State::Failed;
    return;
  }
  value_ = (value_ << 4) | static_cast<std::uint32_t>(digit);
}

std::optional<std::int32_t> StrToIntStream::Result() const {
  switch (state_) {
    case State::Decimal:
      return static_cast<std::int32_t>(negative_ ? -static_cast<std::int64_t>(value_) : value_);
    case State::Hex:
      return static_cast<std::int32_t>(value_);
    default:
      return std::nullopt;
  }
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  StrToIntStream stream;
  stream.Feed(text);
  return stream.Result();
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw EConvertError(InvalidIntegerMessage(text));
}

}  // namespace hizuke
