#include "engine/TimeTag.h"

#include <cstring>

namespace hizuke {

std::size_t FindTimeTag(std::string_view bytes) {
  constexpr std::size_t kLength = TimeTagLetters.size();
  if (bytes.size() < kLength) return std::string_view::npos;
  const char* const begin = bytes.data();
  const char* const lastStart = begin + (bytes.size() - kLength);
  const char* at = begin;
  // memchr finds the candidates; picture data has few bytes equal to 'T', so the library's
  // vectorised scan does nearly all of the work.
  while (at <= lastStart) {
    const void* hit =
        std::memchr(at, TimeTagLetters[0], static_cast<std::size_t>(lastStart - at) + 1);
    if (hit == nullptr) break;
    at = static_cast<const char*>(hit);
    if (std::memcmp(at + 1, TimeTagLetters.data() + 1, kLength - 1) == 0) {
      return static_cast<std::size_t>(at - begin);
    }
    ++at;
  }
  return std::string_view::npos;
}

std::optional<std::string_view> TimeTagValue(std::string_view bytes) {
  const std::size_t tag = FindTimeTag(bytes);
  if (tag == std::string_view::npos) return std::nullopt;
  const std::size_t valueStart = tag + TimeTagLetters.size() + 1;  // one byte is skipped
  if (valueStart >= bytes.size()) return std::string_view{};
  std::size_t valueEnd = valueStart;
  while (valueEnd < bytes.size() && bytes[valueEnd] != '\r' && bytes[valueEnd] != '\0') {
    ++valueEnd;
  }
  return bytes.substr(valueStart, valueEnd - valueStart);
}

}  // namespace hizuke
