// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/RunTime.h"

namespace hizuke {

// The name, all of it ASCII, with the case of its letters turned round ("a.JPG" gives "A.jpg").
std::string FlippedCase(std::string_view name);

// Whether the folder's file system takes names that differ in the case of their letters for
// one entry, found out by looking and creating nothing: a name of the folder with its case
// flipped is found there, and is not an entry of its own. A folder with no ASCII name that
// has a letter in it is taken to heed case.
bool IgnoresCase(Folder& folder);

}  // namespace hizuke
