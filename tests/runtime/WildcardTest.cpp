// SPDX-License-Identifier: MIT
#include "platform/runtime/Wildcard.h"

#include <gtest/gtest.h>

namespace hizuke {
namespace {

// Checks MatchesMask, where a star stands for any run of characters, even an empty one, a question
// mark stands for exactly one, and the mask must cover the whole name, so "x.jpg " with its
// trailing space fails.
TEST(WildcardTest, JpegMaskMatchesFullNamesWithoutRegardToCase) {
  const struct {
    const char* name;
    bool matches;
  } cases[] = {
      {"x.jpg", true},        {"DSC00001.JPG", true}, {"a.JpG", true},   {".jpg", true},
      {"a.jpg.jpg", true},    {"a b.jpg", true},      {"x.jpgx", false}, {"x.jpeg", false},
      {"xjpg", false},        {"x.jp", false},        {"", false},       {"x.jpg ", false},
      {"\x95\x5C.jpg", true}, {"写真.JPG", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, "*.jpg"), c.matches) << c.name;
}

TEST(WildcardTest, OtherMasks) {
  EXPECT_TRUE(MatchesMask("anything", "*"));
  EXPECT_TRUE(MatchesMask("", "*"));
  EXPECT_TRUE(MatchesMask("abc", "a?c"));
  EXPECT_FALSE(MatchesMask("ac", "a?c"));
  EXPECT_TRUE(MatchesMask("a-b-c", "*-*-*"));
  // The mask needs two hyphens and the name has one; the stars may be empty, the hyphens may not.
  EXPECT_FALSE(MatchesMask("a-b", "*-*-*"));
  // Case folding is ASCII only: bytes above 0x7F must match exactly.
  EXPECT_FALSE(MatchesMask("\xC3\xA9.jpg", "\xC3\x89.jpg"));
}

}  // namespace
}  // namespace hizuke
