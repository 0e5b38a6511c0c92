// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/StrToInt.h"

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

// The first time tag of a file whose bytes arrive piece by piece, each piece read into the
// same place of one buffer, and its value converted as it arrives: the tag, the value and its
// number are those TimeTagValue and TryStrToInt find in the whole file, whatever the pieces.
// Every byte up to the tag's value is looked at, and no piece is held: a tag cut by a piece
// boundary is found because the last bytes of each piece are kept in front of the next.
class TimeTagStream {
 public:
  // The room before each piece that the stream keeps the end of the piece before in: a cache
  // line, so that the scan of a piece with that end in front of it starts on a line.
  static constexpr std::size_t Carry = 64;
  // The bytes of the value kept for its quote: the quote takes at most MaxQuotedTagValue
  // bytes, and the rule that tells where a character ends looks a few bytes further.
  static constexpr std::size_t KeptValue = 72;

  // The file's next `size` bytes, at `piece`. The Carry bytes before `piece` are the
  // stream's to write; every piece must be at the same address as the one before.
  void Arrived(char* piece, std::size_t size);
  // Every byte has arrived: a value still open ends with the file.
  void Ended();

  bool Found() const { return state_ != State::Searching; }
  // The tag value's number; nothing when it is no whole number. Known once Ended.
  std::optional<std::int32_t> Seconds() const { return number_.Result(); }
  // The value's first bytes: the whole value when it has at most KeptValue of them, else
  // its first KeptValue (which is all that QuotedTagValue looks at of it).
  std::string_view ValueStart() const { return {kept_, keptSize_}; }

 private:
  void Search(char* piece, std::size_t size);
  void TakeValue(std::string_view bytes);

  enum class State : unsigned char {
    Searching,  // no tag yet
    Skipping,   // the letters have come; the byte after them has not
    Value,      // in the value
    Done,       // the value has ended, or no byte of it can change the outcome any more
  };
  State state_ = State::Searching;
  std::size_t carried_ = 0;  // bytes of the last piece kept before the next
  StrToIntStream number_;
  char kept_[KeptValue];
  std::size_t keptSize_ = 0;
};

// The value text of the tag whose letters start at offset `tag`: from the byte after the one
// that follows the letters up to the first CR or NUL, or up to the end of the bytes when
// neither comes.
std::string_view TimeTagValueAt(std::string_view bytes, std::size_t tag);

// The value text of the first time tag, or nothing when the bytes hold no tag.
std::optional<std::string_view> TimeTagValue(std::string_view bytes);

}  // namespace hizuke
