#include "engine/TimeTag.h"

#include <gtest/gtest.h>

#include <random>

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

TEST(TimeTagTest, FastScanAgreesWithAPlainScan) {
  std::mt19937 random(20261220);
  const std::string alphabet = "TimeDatTTe\0\xFF"s;
  for (int round = 0; round < 4000; ++round) {
    std::string bytes(random() % 200, '\0');
    for (char& byte : bytes) byte = alphabet[random() % alphabet.size()];
    // Plant whole and broken tags, at the edges too.
    const int plants = static_cast<int>(random() % 3);
    for (int i = 0; i < plants && bytes.size() >= 8; ++i) {
      std::string tag(TimeTagLetters);
      if (random() % 2 == 0) tag[random() % tag.size()] ^= 0x20;
      const std::size_t at = random() % 3 == 0 ? bytes.size() - 8 : random() % (bytes.size() - 7);
      bytes.replace(at, 8, tag);
    }
    ASSERT_EQ(FindTimeTag(bytes), PlainScan(bytes)) << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace hizuke
