// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/runtime/RunTime.h"

namespace hizuke::win32 {

// MoveFileA, which never replaces, and why it was refused.
RenameResult RenameReporting(const std::string& from, const std::string& to);

// What can be known before a rename. Windows renames read-only files, and its folder
// permissions are not read here: only an entry that is gone is predicted.
std::string RenameRefusalFor(const std::string& from, const std::string& to);

std::string FolderListError(const std::string& folder);

}  // namespace hizuke::win32
