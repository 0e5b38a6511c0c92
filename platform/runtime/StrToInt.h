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

}  // namespace hizuke
