// SPDX-License-Identifier: MIT
#include "engine/TimeTag.h"

#include <algorithm>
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

// Every tag holds, at an even offset from the start of the bytes, the word "me" (a tag that
// starts at an even offset, two bytes on) or "im" (one that starts at an odd offset, a byte
// on). The two words differ in two bits only, so the scans compare each word with them both
// at once, those bits masked off: one load, one mask and one compare per vector, a block at a
// time, with no load across a cache line. The mask also lets "ie" and "mm" through; random
// picture data holds one of the four about once in 16,000 words, and a block that holds one
// is checked start by start.
constexpr std::size_t kBlock = 128;
constexpr std::uint16_t kEvenStartWord = 'm' | 'e' << 8;
constexpr std::uint16_t kOddStartWord = 'i' | 'm' << 8;
constexpr std::uint16_t kWordMask = static_cast<std::uint16_t>(~(kEvenStartWord ^ kOddStartWord));
constexpr std::uint16_t kMaskedWord = kEvenStartWord & kWordMask;
static_assert((kOddStartWord & kWordMask) == kMaskedWord);
static_assert(TimeTagLetters.substr(1, 3) == "ime");
// A block's words hold the starts from two bytes before it to three before its end.
constexpr std::size_t kStartsBeforeBlock = 2;
constexpr std::size_t kLastStartInBlock = kBlock - 3;

// The first tag that starts where the words of the block at `at` say one may start.
std::size_t TagInBlock(std::string_view bytes, std::size_t at) {
  return detail::FindTimeTagPortable(bytes.substr(0, at + kLastStartInBlock + kLength),
                                     at < kStartsBeforeBlock ? 0 : at - kStartsBeforeBlock);
}

// The first tag that starts after the whole blocks, which end at `at`.
std::size_t TagAfterBlocks(std::string_view bytes, std::size_t at) {
  return detail::FindTimeTagPortable(bytes, at < kStartsBeforeBlock ? 0 : at - kStartsBeforeBlock);
}

// The words of the 16 bytes at `at` that may be either word, as a mask of matching words.
inline __m128i Sse2Words(const char* at, __m128i mask, __m128i word) {
  const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return _mm_cmpeq_epi16(_mm_and_si128(words, mask), word);
}

inline bool Sse2BlockHasWord(const char* at, __m128i mask, __m128i word) {
  const __m128i low =
      _mm_or_si128(_mm_or_si128(Sse2Words(at, mask, word), Sse2Words(at + 16, mask, word)),
                   _mm_or_si128(Sse2Words(at + 32, mask, word), Sse2Words(at + 48, mask, word)));
  const __m128i high =
      _mm_or_si128(_mm_or_si128(Sse2Words(at + 64, mask, word), Sse2Words(at + 80, mask, word)),
                   _mm_or_si128(Sse2Words(at + 96, mask, word), Sse2Words(at + 112, mask, word)));
  return _mm_movemask_epi8(_mm_or_si128(low, high)) != 0;
}

// The scans find the next block with a word in a loop that calls nothing, so that the mask
// and the word stay in vector registers (every one of them is lost to a call on x86-64
// Linux); the few blocks with a word are then checked outside it.
template <std::size_t (*NextBlock)(std::string_view bytes, std::size_t at)>
std::size_t ScanBlocks(std::string_view bytes) {
  for (std::size_t at = NextBlock(bytes, 0);; at = NextBlock(bytes, at + kBlock)) {
    if (at + kBlock + kLength > bytes.size()) return TagAfterBlocks(bytes, at);
    const std::size_t found = TagInBlock(bytes, at);
    if (found != std::string_view::npos) return found;
  }
}

// The first whole block from `at` on that holds either word, or where the whole blocks end.
std::size_t Sse2NextBlock(std::string_view bytes, std::size_t at) {
  const __m128i mask = _mm_set1_epi16(static_cast<short>(kWordMask));
  const __m128i word = _mm_set1_epi16(static_cast<short>(kMaskedWord));
  while (at + kBlock + kLength <= bytes.size() &&
         !Sse2BlockHasWord(bytes.data() + at, mask, word)) {
    at += kBlock;
  }
  return at;
}

constexpr auto ScanSse2 = ScanBlocks<Sse2NextBlock>;

// GCC does not realign the stack for 32-byte vectors on 64-bit Windows, whose calling
// convention promises only 16 (its bug 54412): a spilled AVX value would fault there. Windows
// builds keep to SSE2.
#if !defined(_WIN32)
#define HIZUKE_WIDE_X86_SCANS 1

__attribute__((target("avx2"))) inline __m256i Avx2Words(const char* at, __m256i mask,
                                                         __m256i word) {
  const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return _mm256_cmpeq_epi16(_mm256_and_si256(words, mask), word);
}

__attribute__((target("avx2"))) inline bool Avx2BlockHasWord(const char* at, __m256i mask,
                                                             __m256i word) {
  const __m256i hits = _mm256_or_si256(
      _mm256_or_si256(Avx2Words(at, mask, word), Avx2Words(at + 32, mask, word)),
      _mm256_or_si256(Avx2Words(at + 64, mask, word), Avx2Words(at + 96, mask, word)));
  return !_mm256_testz_si256(hits, hits);
}

__attribute__((target("avx2"))) std::size_t Avx2NextBlock(std::string_view bytes, std::size_t at) {
  const __m256i mask = _mm256_set1_epi16(static_cast<short>(kWordMask));
  const __m256i word = _mm256_set1_epi16(static_cast<short>(kMaskedWord));
  while (at + kBlock + kLength <= bytes.size() &&
         !Avx2BlockHasWord(bytes.data() + at, mask, word)) {
    at += kBlock;
  }
  return at;
}

constexpr auto ScanAvx2 = ScanBlocks<Avx2NextBlock>;

// With 64-byte vectors, one ternary-logic instruction gives each word masked and compared:
// (word ^ wanted) & mask is zero where the word may start a tag. The unsigned minimum of two
// blocks' words is zero where either holds one, so a test of 256 bytes takes four of those,
// three minimums and one test, where the 32-byte scan needs twice as many instructions.
// Which of the two blocks holds the word is asked only where one does.
#define HIZUKE_AVX512_TARGET __attribute__((target("avx512f,avx512bw")))

HIZUKE_AVX512_TARGET inline __m512i Avx512Misses(const char* at, __m512i mask, __m512i word) {
  constexpr int kXorThenAnd = 0x28;  // (a ^ b) & c
  const __m512i words = _mm512_loadu_si512(at);
  return _mm512_ternarylogic_epi64(words, word, mask, kXorThenAnd);
}

HIZUKE_AVX512_TARGET inline bool Avx512BlockHasWord(const char* at, __m512i mask, __m512i word) {
  const __m512i least =
      _mm512_min_epu16(Avx512Misses(at, mask, word), Avx512Misses(at + 64, mask, word));
  return _mm512_testn_epi16_mask(least, least) != 0;
}

HIZUKE_AVX512_TARGET inline bool Avx512TwoBlocksHaveWord(const char* at, __m512i mask,
                                                         __m512i word) {
  const __m512i least = _mm512_min_epu16(
      _mm512_min_epu16(Avx512Misses(at, mask, word), Avx512Misses(at + 64, mask, word)),
      _mm512_min_epu16(Avx512Misses(at + 128, mask, word), Avx512Misses(at + 192, mask, word)));
  return _mm512_testn_epi16_mask(least, least) != 0;
}

HIZUKE_AVX512_TARGET std::size_t Avx512NextBlock(std::string_view bytes, std::size_t at) {
  const __m512i mask = _mm512_set1_epi16(static_cast<short>(kWordMask));
  const __m512i word = _mm512_set1_epi16(static_cast<short>(kMaskedWord));
  const char* const begin = bytes.data();
  while (at + 2 * kBlock + kLength <= bytes.size() &&
         !Avx512TwoBlocksHaveWord(begin + at, mask, word)) {
    at += 2 * kBlock;
  }
  while (at + kBlock + kLength <= bytes.size() && !Avx512BlockHasWord(begin + at, mask, word)) {
    at += kBlock;
  }
  return at;
}

constexpr auto ScanAvx512 = ScanBlocks<Avx512NextBlock>;

#endif

detail::TimeTagScan WidestScan() {
#if defined(HIZUKE_WIDE_X86_SCANS)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return ScanAvx512;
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
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
    scans.emplace_back("avx512", ScanAvx512);
  }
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

void TimeTagStream::Arrived(char* piece, std::size_t size) {
  switch (state_) {
    case State::Searching:
      Search(piece, size);
      return;
    case State::Skipping:
      if (size == 0) return;
      state_ = State::Value;
      TakeValue({piece + 1, size - 1});
      return;
    case State::Value:
      TakeValue({piece, size});
      return;
    case State::Done:
      return;
  }
}

void TimeTagStream::Search(char* piece, std::size_t size) {
  // The end of the piece before stands in front of this one: a start there that the last
  // scan could not test (its tag would have run past the piece) is tested now, and the few
  // tested again hold no tag.
  char* const start = piece - carried_;
  const std::size_t length = carried_ + size;
  const std::size_t at = FindTimeTag({start, length});
  if (at != std::string_view::npos) {
    state_ = State::Skipping;
    Arrived(start + at + kLength, length - at - kLength);
    return;
  }
  carried_ = std::min(Carry, length);
  std::memmove(piece - carried_, start + length - carried_, carried_);
}

void TimeTagStream::TakeValue(std::string_view bytes) {
  std::size_t end = 0;
  while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\0') ++end;
  const std::string_view value = bytes.substr(0, end);
  const std::size_t keep = std::min(value.size(), KeptValue - keptSize_);
  std::memcpy(kept_ + keptSize_, value.data(), keep);
  keptSize_ += keep;
  number_.Feed(value);
  // Past a value that can no longer be a number, only its quote's bytes count.
  if (end < bytes.size() || (number_.Failed() && keptSize_ == KeptValue)) state_ = State::Done;
}

void TimeTagStream::Ended() {
  if (state_ != State::Searching) state_ = State::Done;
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
