// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/RunTime.h"
#include "tests/support/Opened.h"
#include "tests/support/TempFolder.h"

namespace hizuke::test {

inline std::vector<std::string> NamesOf(FolderSearch& search) {
  std::vector<std::string> names;
  for (std::string name; search.Next(name);) names.push_back(name);
  return names;
}

// The names a search of `pattern` gives, in the order it gives them: the order a list of
// the folder shows them in.
inline std::vector<std::string> NamesInSearchOrder(RunTime& runTime, const std::string& pattern,
                                                   int attributes = faAnyFile) {
  return NamesOf(*runTime.FindFirst(pattern, attributes));
}

inline std::vector<std::string> NamesInSearchOrder(const std::string& pattern,
                                                   int attributes = faAnyFile) {
  return NamesInSearchOrder(RunTime::Default(), pattern, attributes);
}

// The names a search of the open folder for `mask` gives, in the order a run meets them.
inline std::vector<std::string> NamesInSearchOrder(Folder& folder, const std::string& mask,
                                                   int attributes = faAnyFile) {
  return NamesOf(*folder.FindFirst(mask, attributes));
}

// The "*.jpg" entries of `folder` in the order a run over it meets them.
inline std::vector<std::string> RunOrder(const TempFolder& folder) {
  return NamesInSearchOrder(*Opened(folder.Path()), "*.jpg");
}

}  // namespace hizuke::test
