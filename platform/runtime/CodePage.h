// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hizuke {

// ASCII letters in lower case, every other byte as it is: the platform's case rule for names,
// which leaves the bytes of double-byte characters alone.
constexpr char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// How many bytes the character at the start of `rest` takes (at least 1). A code page is
// described by this one rule; everything that must look at characters rather than bytes
// walks a string with it.
using CharWidthRule = std::size_t (*)(std::string_view rest);

std::size_t Utf8CharWidth(std::string_view rest);
std::size_t ShiftJisCharWidth(std::string_view rest);

// A format character (Unicode's general category Cf): invisible, and some of them reorder or
// hide the text around them (U+202E turns what follows right to left), so that a name or a
// value that holds one would not show as it is.
bool IsFormatCharacter(char32_t c);

// The bytes of the printable character at the start of `rest` in UTF-8, or 0 when none starts
// there: a control character (C0, DEL, C1), a format character, or bytes that are no
// well-formed UTF-8 (a stray or cut sequence, an overlong form, a surrogate, a value past
// U+10FFFF).
std::size_t Utf8PrintableWidth(std::string_view rest);

// Index of the first byte of the last character, or npos for an empty text.
std::size_t LastCharStart(std::string_view text, CharWidthRule width);

// True when the last character is the single byte `c`; the trail byte of a double-byte
// character that happens to equal `c` does not count.
bool LastCharIs(std::string_view text, char c, CharWidthRule width);

// The text the platform's error box shows for an error: a full stop is added unless the
// message is empty or its last character is not greater than ".".
std::string WithFullStop(std::string_view message, CharWidthRule width);

}  // namespace hizuke
