// SPDX-License-Identifier: MIT
#include "platform/runtime/Wildcard.h"

#include "platform/runtime/CodePage.h"

namespace hizuke {
namespace {

bool SameByte(char mask, char name) { return mask == '?' || FoldAscii(mask) == FoldAscii(name); }

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Greedy match that returns to the last "*" on a mismatch: linear for one "*", and never
  // worse than name length times mask length.
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && SameByte(mask[m], name[n])) {
      ++m;
      ++n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace hizuke
