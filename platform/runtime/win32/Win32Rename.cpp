// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {

// MoveFileW fails when the target exists: it never replaces. A name that is not plain, on
// either side, is refused before the file system sees it.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  const std::optional<std::wstring> source = EntryPath(from);
  const std::optional<std::wstring> target = EntryPath(to);
  if (!source || !target) return false;
  return MoveFileW(source->c_str(), target->c_str()) != 0;
}

}  // namespace hizuke::win32
