// SPDX-License-Identifier: MIT
// The format characters that Printable escapes are those of Unicode's general category Cf,
// every one of them and nothing else, as ICU classifies them.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "platform/runtime/CodePage.h"

namespace hizuke {
namespace {

TEST(FormatCharacterTest, EveryCodePointAsIcuHasIt) {
  // The table is Unicode 15.0's: a newer ICU may know more, never fewer.
  ASSERT_GE(U_ICU_VERSION_MAJOR_NUM, 72);
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    const bool format = u_charType(c) == U_FORMAT_CHAR;
    if (format == IsFormatCharacter(static_cast<char32_t>(c))) continue;
    // Only a character that was not yet assigned in 15.0 may differ.
    UVersionInfo age;
    u_charAge(c, age);
    ASSERT_TRUE(format && age[0] > 15) << std::hex << c;
  }
}

}  // namespace
}  // namespace hizuke
