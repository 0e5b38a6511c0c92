// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

#include "platform/runtime/RunTime.h"

namespace hizuke::win32 {

// A Win32 error as one of the refusal words.
const char* ReasonFor(DWORD error);

// MoveFileW within the folder whose wide path is `folder` (with its trailing delimiter):
// it never replaces. The names are looked at first, as RenameRefusalFor looks at them.
RenameResult RenameReporting(const std::wstring& folder, const std::string& from,
                             const std::string& to);

// What can be known before a rename, in the order MoveFileW meets it: the names, the
// source, a read-only volume, the source held open by another program (or not ours to
// move), the target. Windows renames read-only files, and its folder permissions are not
// read here.
std::string RenameRefusalFor(const std::wstring& folder, HANDLE held, const std::string& from,
                             const std::string& to, const RenamePlan& plan);

}  // namespace hizuke::win32
