#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace hizuke {

inline constexpr std::string_view TimeTagLetters = "TimeDate";

// Offset of the first "TimeDate" in `bytes`, or npos. Runs at memory speed on picture data.
std::size_t FindTimeTag(std::string_view bytes);

// The value text of the first time tag: from the byte after the one that follows the letters
// up to the first CR or NUL, or up to the end of the bytes when neither comes. Nothing when
// the bytes hold no tag.
std::optional<std::string_view> TimeTagValue(std::string_view bytes);

}  // namespace hizuke
