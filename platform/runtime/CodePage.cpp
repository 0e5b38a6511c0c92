// SPDX-License-Identifier: MIT
#include "platform/runtime/CodePage.h"

namespace hizuke {
namespace {

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool IsShiftJisLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The characters of the general category Cf (format), as Unicode 15.0 has them.
struct Range {
  char32_t First, Last;
};
constexpr Range kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// The code point of a well-formed UTF-8 sequence of `length` bytes.
char32_t Utf8CodePoint(std::string_view sequence, std::size_t length) {
  constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t point = static_cast<unsigned char>(sequence[0]) & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    point = point << 6 | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  }
  return point;
}

}  // namespace

bool IsFormatCharacter(char32_t c) {
  for (const Range& range : kFormatCharacters) {
    if (c < range.First) return false;
    if (c <= range.Last) return true;
  }
  return false;
}

std::size_t Utf8CharWidth(std::string_view rest) {
  if (rest.empty()) return 1;
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(rest[0]));
  if (length > rest.size()) return 1;
  // A broken sequence counts as one byte per character, so that an ASCII byte after a
  // stray lead byte is still seen as the character it is.
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsUtf8Continuation(static_cast<unsigned char>(rest[i]))) return 1;
  }
  return length;
}

std::size_t Utf8PrintableWidth(std::string_view rest) {
  if (rest.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x20 || lead == 0x7F) return 0;
  if (lead < 0x80) return 1;
  const std::size_t length = Utf8SequenceLength(lead);
  if (length == 1 || rest.size() < length) return 0;
  // The second byte's range is narrower after these leads: it rules out overlong forms,
  // surrogates and values past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsUtf8Continuation(byte(i))) return 0;
  }
  // U+0080 to U+009F, the C1 controls.
  if (lead == 0xC2 && byte(1) <= 0x9F) return 0;
  if (IsFormatCharacter(Utf8CodePoint(rest, length))) return 0;
  return length;
}

std::size_t ShiftJisCharWidth(std::string_view rest) {
  if (rest.size() >= 2 && IsShiftJisLead(static_cast<unsigned char>(rest[0]))) return 2;
  return 1;
}

std::size_t LastCharStart(std::string_view text, CharWidthRule width) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = 0; at < text.size(); at += width(text.substr(at))) last = at;
  return last;
}

bool LastCharIs(std::string_view text, char c, CharWidthRule width) {
  const std::size_t last = LastCharStart(text, width);
  return last != std::string_view::npos && last + 1 == text.size() && text[last] == c;
}

std::string WithFullStop(std::string_view message, CharWidthRule width) {
  std::string shown(message);
  const std::size_t last = LastCharStart(message, width);
  if (last != std::string_view::npos && static_cast<unsigned char>(message[last]) > '.') {
    shown.push_back('.');
  }
  return shown;
}

}  // namespace hizuke
