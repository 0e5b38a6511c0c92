// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/RunOptions.h"
#include "tests/support/TempFolder.h"

namespace hizuke::test {

// A time tag of 2000-01-01 10:00, whatever the zone, and the prefix it gives a name.
inline const std::string kTagOf2000 = "TimeDate:946720800\r";
inline const std::string kDatedIn2000 = "2000-01-01 10;00 ";

// The command line's pictures (*.jpg and *.jpeg), each renamed with its companions.
inline RunOptions WithCompanions() {
  RunOptions options;
  options.Patterns = {"*.jpg", "*.jpeg"};
  options.Companions = true;
  return options;
}

// Every entry's bytes by its name.
using Contents = std::map<std::string, std::string>;
inline Contents ContentsOf(const TempFolder& folder) {
  Contents contents;
  for (const std::string& name : folder.Names()) contents[name] = folder.ReadFile(name);
  return contents;
}

// The contents with each of `names` under `prefix` and its name; a name that is not there
// fails the test.
inline Contents Prefixed(Contents contents, const std::vector<std::string>& names,
                         const std::string& prefix) {
  for (const std::string& name : names) {
    auto entry = contents.extract(name);
    EXPECT_FALSE(entry.empty()) << name;
    if (entry.empty()) continue;
    entry.key() = prefix + name;
    contents.insert(std::move(entry));
  }
  return contents;
}

}  // namespace hizuke::test
