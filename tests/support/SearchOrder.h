// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/RunTime.h"
#include "tests/support/TempFolder.h"

namespace hizuke::test {

// The names a search of `pattern` gives, in the order it gives them: the order a run meets
// them in.
inline std::vector<std::string> NamesInSearchOrder(RunTime& runTime, const std::string& pattern,
                                                   int attributes = faAnyFile) {
  std::vector<std::string> names;
  const auto search = runTime.FindFirst(pattern, attributes);
  for (std::string name; search->Next(name);) names.push_back(name);
  return names;
}

inline std::vector<std::string> NamesInSearchOrder(const std::string& pattern,
                                                   int attributes = faAnyFile) {
  return NamesInSearchOrder(RunTime::Default(), pattern, attributes);
}

// The "*.jpg" entries of `folder` in the order a run over it meets them.
inline std::vector<std::string> RunOrder(const TempFolder& folder) {
  return NamesInSearchOrder(folder.PathOf("*.jpg"));
}

}  // namespace hizuke::test
