// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/runtime/RunTime.h"

namespace hizuke::win32 {

// A Win32 error as one of the refusals.
Refusal RefusalOfError(DWORD error);

// What can be known before a rename, in the order MoveFileW meets it: the names, the
// source, a read-only volume, the source held open by another program (or not ours to
// move), the target. Windows renames read-only files, and its folder permissions are not
// read here.
std::optional<Refusal> RenameRefusalFor(HANDLE held, const std::string& from, const std::string& to,
                                        const RenamePlan& plan);

}  // namespace hizuke::win32
