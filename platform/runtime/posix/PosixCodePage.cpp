// SPDX-License-Identifier: MIT
#include "platform/runtime/Messages.h"

namespace hizuke {

// POSIX systems name files in UTF-8, the texts' own encoding.
std::string InPlatformCodePage(std::string_view utf8) { return std::string(utf8); }

}  // namespace hizuke
