// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hizuke {

// File-name pattern match as the platform's folder search does it: "*" stands for any run of
// bytes, "?" for one byte, and letters match without regard to ASCII case.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace hizuke
