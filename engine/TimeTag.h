// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace hizuke {

inline constexpr std::string_view TimeTagLetters = "TimeDate";

// Offset of the first "TimeDate" in `bytes`, or npos. Runs at memory speed on picture data.
std::size_t FindTimeTag(std::string_view bytes);

namespace detail {
// The scan without vector instructions, from offset `from` on; FindTimeTag falls back to it
// where the target has none, and for the last few bytes.
std::size_t FindTimeTagPortable(std::string_view bytes, std::size_t from);

using TimeTagScan = std::size_t (*)(std::string_view bytes);

// Every scan this machine can run, by name, so that each can be held to the same results.
std::vector<std::pair<const char*, TimeTagScan>> TimeTagScans();
}  // namespace detail

// The value text of the first time tag: from the byte after the one that follows the letters
// up to the first CR or NUL, or up to the end of the bytes when neither comes. Nothing when
// the bytes hold no tag.
std::optional<std::string_view> TimeTagValue(std::string_view bytes);

}  // namespace hizuke
