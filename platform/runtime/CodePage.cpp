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

}  // namespace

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
