// SPDX-License-Identifier: MIT
#include "platform/runtime/Language.h"

#include <vector>

namespace hizuke {

// Fills arguments into text patterns in one pass from left to right, and sends a std::string key
// on to the C-string lookup.
std::string Translated(const std::string& english) { return Translated(english.c_str()); }

std::string FormatText(std::string_view pattern,
                       std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> given(arguments);
  std::string text;
  std::size_t next = 0;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    if (pattern[at] != '%' || at + 1 == pattern.size()) {
      text.push_back(pattern[at]);
      continue;
    }
    const char kind = pattern[at + 1];
    if (kind == '%') {
      text.push_back('%');
      ++at;
    } else if (kind == 's') {
      // A "%s" past the last argument adds nothing; "%N$s" does not move this count.
      if (next < given.size()) text.append(given[next]);
      ++next;
      ++at;
    } else if (kind >= '1' && kind <= '9' && pattern.substr(at + 2, 2) == "$s") {
      const std::size_t index = static_cast<std::size_t>(kind - '1');
      if (index < given.size()) text.append(given[index]);
      // With the loop's own step this passes all four bytes of "%1$s".
      at += 3;
    } else {
      text.push_back('%');
    }
  }
  return text;
}

}  // namespace hizuke
