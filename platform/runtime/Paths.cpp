// SPDX-License-Identifier: MIT
// The path helpers that take their rules from a RunTime, the same on every OS.
#include "platform/runtime/Paths.h"

#include "platform/runtime/CodePage.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

std::string MakeRunFolder(std::string_view folder, const RunTime& runTime) {
  std::string runFolder(folder);
  const char delimiter = runTime.PathDelimiter();
  if (!LastCharIs(runFolder, delimiter, runTime.CharWidth())) runFolder.push_back(delimiter);
  return runFolder;
}

}  // namespace hizuke
