// SPDX-License-Identifier: MIT
#include "engine/TimeTag.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/TagInPieces.h"

namespace hizuke {
namespace {

using namespace std::string_literals;

std::size_t PlainScan(std::string_view bytes) {
  for (std::size_t p = 0; p + TimeTagLetters.size() <= bytes.size(); ++p) {
    if (bytes.substr(p, TimeTagLetters.size()) == TimeTagLetters) return p;
  }
  return std::string_view::npos;
}

TEST(TimeTagTest, ValueText) {
  const struct {
    std::string bytes;
    std::optional<std::string> value;
  } cases[] = {
      {"no tag here", std::nullopt},
      {"", std::nullopt},
      {"timedate:946720800\r", std::nullopt},
      {"xxTimeDat", std::nullopt},
      {"\xFF\xD8TimeDate:946720800\r\n", "946720800"},
      {"TimeDate=12\0rest"s, "12"},
      {"TimeDate\r34\r", "34"},  // the byte after the letters is skipped, whatever it is
      {"TimeDate\0\0"s, ""},
      {"TimeDate::\r", ":"},
      {"TimeDate:1\n2\r", "1\n2"},
      {"TimeDate:1\rTimeDate:2\r", "1"},
      {"TimeTimeDate:5\r", "5"},
      {"TimeDate:77", "77"},  // runs to the end of the bytes
      {"xxTimeDate:", ""},
      {"xxTimeDate", ""},
  };
  for (const auto& c : cases) {
    const auto value = TimeTagValue(c.bytes);
    const std::optional<std::string> text =
        value ? std::optional<std::string>(*value) : std::nullopt;
    EXPECT_EQ(text, c.value) << testing::PrintToString(c.bytes);
  }
}

// Random bytes over a small alphabet make many near-misses; whole and broken tags are
// planted at random, at block edges and at the very end.
std::string RandomBuffer(std::mt19937& random) {
  static const std::string alphabet = "TimeDatTTe\0\xFF"s;
  const std::size_t size = random() % 8 == 0 ? random() % 4096 : random() % 200;
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = alphabet[random() % alphabet.size()];
  if (bytes.size() < TimeTagLetters.size()) return bytes;
  const std::size_t room = bytes.size() - TimeTagLetters.size();
  for (int plants = static_cast<int>(random() % 4); plants > 0; --plants) {
    std::string tag(TimeTagLetters);
    if (random() % 2 == 0) tag[random() % tag.size()] ^= 0x20;
    if (random() % 4 == 0) tag = "TimeTime";
    const std::size_t blockEdge = (random() % 8) * 32 + 24 + random() % 16;
    const std::size_t choice = random() % 3;
    const std::size_t at = choice == 0   ? room
                           : choice == 1 ? std::min(blockEdge, room)
                                         : random() % (room + 1);
    bytes.replace(at, tag.size(), tag);
  }
  return bytes;
}

TEST(TimeTagTest, FastScansAgreeWithAPlainScan) {
  const auto scans = detail::TimeTagScans();
  std::mt19937 random(20261220);
  for (int round = 0; round < 30000; ++round) {
    const std::string bytes = RandomBuffer(random);
    const std::size_t expected = PlainScan(bytes);
    ASSERT_EQ(FindTimeTag(bytes), expected) << testing::PrintToString(bytes);
    for (const auto& [name, scan] : scans) {
      ASSERT_EQ(scan(bytes), expected) << name << ": " << testing::PrintToString(bytes);
    }
  }
}

TEST(TimeTagTest, EveryOffsetOfALongBuffer) {
  std::string bytes(300, 'e');
  for (std::size_t at = 0; at + TimeTagLetters.size() <= bytes.size(); ++at) {
    std::string planted = bytes;
    planted.replace(at, TimeTagLetters.size(), TimeTagLetters);
    for (const auto& [name, scan] : detail::TimeTagScans()) {
      ASSERT_EQ(scan(planted), at) << name;
      // What a scan may test first (the first letter and the last, or two letters after
      // the first at either parity) is not yet a tag.
      for (const char* nearMiss : {"Txxxxxxe", "TimeDatx", "ximeDate", "xxmeDate"}) {
        std::string missed = bytes;
        missed.replace(at, TimeTagLetters.size(), nearMiss);
        ASSERT_EQ(scan(missed), std::string_view::npos) << name << " " << nearMiss << " " << at;
      }
    }
  }
}

// Random bytes cut into pieces of one byte up to a few dozen, so that tags straddle every
// kind of boundary, with now and then a piece that brings nothing.
TEST(TimeTagTest, AStreamedSearchAgreesWithAPlainScan) {
  std::mt19937 random(20261221);
  for (int round = 0; round < 30000; ++round) {
    const std::string bytes = RandomBuffer(random);
    std::vector<std::size_t> sizes;
    for (int i = 0; i < 7; ++i) sizes.push_back(random() % 40);
    sizes.push_back(1);
    const test::FoundTag found = test::TagInPieces(bytes, sizes);
    ASSERT_EQ(found, test::TagInWhole(bytes)) << testing::PrintToString(bytes);
    ASSERT_EQ(found.Found, PlainScan(bytes) != std::string_view::npos);
  }
}

TEST(TimeTagTest, AStreamedSearchFindsATagAcrossEveryBoundary) {
  for (std::size_t at = 0; at < 40; ++at) {
    std::string bytes(48, 'e');
    bytes.replace(at, TimeTagLetters.size(), TimeTagLetters);
    bytes.replace(at + TimeTagLetters.size() + 1, 3, "12\r");
    for (std::size_t cut = 1; cut <= bytes.size(); ++cut) {
      const test::FoundTag found = test::TagInPieces(bytes, {cut});
      ASSERT_TRUE(found.Found) << at << " cut at " << cut;
      ASSERT_EQ(found.Seconds, 12) << at << " cut at " << cut;
      ASSERT_EQ(test::TagInPieces(bytes, {cut, 0, 1}), found) << at << " cut at " << cut;
    }
  }
}

TEST(TimeTagTest, AStreamedSearchKeepsTheFirstTag) {
  const std::string bytes = "xxTimeDate:1\rTimeDate:2\r";
  for (const std::size_t cut : {std::size_t{3}, std::size_t{11}, std::size_t{12}}) {
    EXPECT_EQ(test::TagInPieces(bytes, {cut}), (test::FoundTag{true, 1, "1"})) << cut;
  }
}

// Leading spaces and "$" with leading zeros are valid values however long; a value that can
// no longer be a number keeps the bytes its quote shows.
TEST(TimeTagTest, AStreamedValueOfAnyLength) {
  const std::string spaces(300000, ' ');
  const std::string zeros(300000, '0');
  const struct {
    std::string bytes;
    std::optional<std::int32_t> seconds;
  } cases[] = {
      {"TimeDate:" + spaces + "946720800\r", 946720800},
      {"TimeDate:$" + zeros + "FFFFFFFF\0tail", -1},
      {"TimeDate:" + zeros + "12", 12},
      {"TimeDate:" + spaces + "12 \r", std::nullopt},
      {"TimeDate:x" + zeros + "\r", std::nullopt},
      {"TimeDate:" + std::string(71, '7') + "\r", std::nullopt},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {std::size_t{1} << 16, std::size_t{4093}, std::size_t{1}}) {
      const test::FoundTag found = test::TagInPieces(c.bytes, {piece});
      EXPECT_EQ(found.Seconds, c.seconds) << piece;
      EXPECT_EQ(found, test::TagInWhole(c.bytes)) << piece;
    }
  }
}

}  // namespace
}  // namespace hizuke
