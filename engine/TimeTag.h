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

// The first time tag of bytes that arrive in order into one buffer, found piece by piece so
// that each piece is scanned while it is still in the core's cache. Gives the same offset as
// FindTimeTag on the whole buffer.
class TimeTagSearch {
 public:
  // `filled` is the buffer from its start to the last byte that has arrived; each call has
  // at least the bytes of the one before. The scan goes on from where the last one stopped
  // (at most a cache line back); the last few start positions wait for the bytes that
  // complete them.
  void Advance(std::string_view filled);
  // The tag's offset, or npos while none has been found.
  std::size_t Found() const { return found_; }

 private:
  std::size_t next_ = 0;  // the first start position not yet tested
  std::size_t found_ = std::string_view::npos;
};

// The value text of the tag whose letters start at offset `tag`: from the byte after the one
// that follows the letters up to the first CR or NUL, or up to the end of the bytes when
// neither comes.
std::string_view TimeTagValueAt(std::string_view bytes, std::size_t tag);

// The value text of the first time tag, or nothing when the bytes hold no tag.
std::optional<std::string_view> TimeTagValue(std::string_view bytes);

}  // namespace hizuke
