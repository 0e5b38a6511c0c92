// SPDX-License-Identifier: MIT
#include "engine/TimeTag.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace hizuke {
namespace {

constexpr std::size_t kLength = TimeTagLetters.size();

bool TagAt(const char* at) { return std::memcmp(at, TimeTagLetters.data(), kLength) == 0; }

}  // namespace

namespace detail {

std::size_t FindTimeTagPortable(std::string_view bytes, std::size_t from) {
  if (bytes.size() < kLength) return std::string_view::npos;
  const char* const begin = bytes.data();
  const char* const lastStart = begin + (bytes.size() - kLength);
  for (const char* at = begin + from; at <= lastStart; ++at) {
    at = static_cast<const char*>(
        std::memchr(at, TimeTagLetters[0], static_cast<std::size_t>(lastStart - at) + 1));
    if (at == nullptr) break;
    if (TagAt(at)) return static_cast<std::size_t>(at - begin);
  }
  return std::string_view::npos;
}

}  // namespace detail

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HIZUKE_X86_SCANS 1

// A start position is a candidate only when it holds the first letter and the position seven
// on holds the last one, which random picture data gives about once in 65,000 bytes. Each
// scan tests one vector's worth of start positions a step, then checks candidates in full,
// lowest first, and leaves the last few positions to the portable scan.

// The first whole tag among the candidates in `mask`, whose bit i stands for the start
// position at + i, or npos.
inline std::size_t FirstTagAmong(const char* begin, std::size_t at, std::uint64_t mask) {
  for (; mask != 0; mask &= mask - 1) {
    const std::size_t start = at + static_cast<std::size_t>(__builtin_ctzll(mask));
    if (TagAt(begin + start)) return start;
  }
  return std::string_view::npos;
}

std::uint64_t Sse2Candidates(const char* at, __m128i first, __m128i last) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + kLength - 1));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
}

// Four vectors a step, tested together, so that the loop takes one branch per 64 bytes.
std::size_t ScanSse2(std::string_view bytes) {
  constexpr std::size_t kStep = 64;
  const char* const begin = bytes.data();
  const __m128i first = _mm_set1_epi8(TimeTagLetters.front());
  const __m128i last = _mm_set1_epi8(TimeTagLetters.back());
  std::size_t at = 0;
  for (; at + kStep + kLength - 1 <= bytes.size(); at += kStep) {
    const char* p = begin + at;
    const std::uint64_t mask =
        Sse2Candidates(p, first, last) | Sse2Candidates(p + 16, first, last) << 16 |
        Sse2Candidates(p + 32, first, last) << 32 | Sse2Candidates(p + 48, first, last) << 48;
    const std::size_t found = FirstTagAmong(begin, at, mask);
    if (found != std::string_view::npos) return found;
  }
  return detail::FindTimeTagPortable(bytes, at);
}

// GCC does not realign the stack for 32- and 64-byte vectors on 64-bit Windows, whose calling
// convention promises only 16 (its bug 54412): a spilled AVX value would fault there. Windows
// builds keep to SSE2.
#if !defined(_WIN32)
#define HIZUKE_WIDE_X86_SCANS 1

__attribute__((target("avx2"))) unsigned Avx2Candidates(const char* at, __m256i first,
                                                        __m256i last) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + kLength - 1));
  return static_cast<unsigned>(_mm256_movemask_epi8(
      _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
}

// Two vectors a step, tested together, so that the loop takes one branch per 64 bytes.
__attribute__((target("avx2"))) std::size_t ScanAvx2(std::string_view bytes) {
  constexpr std::size_t kStep = 64;
  const char* const begin = bytes.data();
  const __m256i first = _mm256_set1_epi8(TimeTagLetters.front());
  const __m256i last = _mm256_set1_epi8(TimeTagLetters.back());
  std::size_t at = 0;
  for (; at + kStep + kLength - 1 <= bytes.size(); at += kStep) {
    const std::uint64_t low = Avx2Candidates(begin + at, first, last);
    const std::uint64_t high = Avx2Candidates(begin + at + 32, first, last);
    const std::size_t found = FirstTagAmong(begin, at, low | (high << 32));
    if (found != std::string_view::npos) return found;
  }
  return detail::FindTimeTagPortable(bytes, at);
}

__attribute__((target("avx512f,avx512bw"))) std::size_t ScanAvx512(std::string_view bytes) {
  constexpr std::size_t kStep = 64;
  const char* const begin = bytes.data();
  const __m512i first = _mm512_set1_epi8(TimeTagLetters.front());
  const __m512i last = _mm512_set1_epi8(TimeTagLetters.back());
  std::size_t at = 0;
  for (; at + kStep + kLength - 1 <= bytes.size(); at += kStep) {
    const __m512i a = _mm512_loadu_si512(begin + at);
    const __m512i b = _mm512_loadu_si512(begin + at + kLength - 1);
    const auto mask = static_cast<std::uint64_t>(_mm512_cmpeq_epi8_mask(a, first) &
                                                 _mm512_cmpeq_epi8_mask(b, last));
    const std::size_t found = FirstTagAmong(begin, at, mask);
    if (found != std::string_view::npos) return found;
  }
  return detail::FindTimeTagPortable(bytes, at);
}

#endif

detail::TimeTagScan WidestScan() {
#if defined(HIZUKE_WIDE_X86_SCANS)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw")) return ScanAvx512;
  if (__builtin_cpu_supports("avx2")) return ScanAvx2;
#endif
  return ScanSse2;
}

#endif

}  // namespace

namespace detail {

std::vector<std::pair<const char*, TimeTagScan>> TimeTagScans() {
  std::vector<std::pair<const char*, TimeTagScan>> scans;
  scans.emplace_back("portable",
                     [](std::string_view bytes) { return FindTimeTagPortable(bytes, 0); });
#if defined(HIZUKE_X86_SCANS)
  __builtin_cpu_init();
  scans.emplace_back("sse2", ScanSse2);
#if defined(HIZUKE_WIDE_X86_SCANS)
  if (__builtin_cpu_supports("avx2")) scans.emplace_back("avx2", ScanAvx2);
  if (__builtin_cpu_supports("avx512bw")) scans.emplace_back("avx512bw", ScanAvx512);
#endif
#endif
  return scans;
}

}  // namespace detail

std::size_t FindTimeTag(std::string_view bytes) {
#if defined(HIZUKE_X86_SCANS)
  static const detail::TimeTagScan scan = WidestScan();
  return scan(bytes);
#else
  return detail::FindTimeTagPortable(bytes, 0);
#endif
}

void TimeTagSearch::Advance(std::string_view filled) {
  if (found_ != std::string_view::npos || filled.size() < next_ + kLength) return;
  const std::size_t at = FindTimeTag(filled.substr(next_));
  if (at != std::string_view::npos) {
    found_ = next_ + at;
  } else {
    next_ = filled.size() - kLength + 1;
  }
}

std::optional<std::string_view> TimeTagValue(std::string_view bytes) {
  const std::size_t tag = FindTimeTag(bytes);
  if (tag == std::string_view::npos) return std::nullopt;
  return TimeTagValueAt(bytes, tag);
}

std::string_view TimeTagValueAt(std::string_view bytes, std::size_t tag) {
  const std::size_t valueStart = tag + kLength + 1;  // one byte is skipped
  if (valueStart >= bytes.size()) return std::string_view{};
  std::size_t valueEnd = valueStart;
  while (valueEnd < bytes.size() && bytes[valueEnd] != '\r' && bytes[valueEnd] != '\0') {
    ++valueEnd;
  }
  return bytes.substr(valueStart, valueEnd - valueStart);
}

}  // namespace hizuke
