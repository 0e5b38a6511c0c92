// SPDX-License-Identifier: MIT
#pragma once

// Seams for tests only: what a test needs to put the POSIX layer in states that the OS does
// not produce on demand, and to see what it chose. The programs never call these.

#include <optional>
#include <string>

#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {

// The method chosen for the file system of the folder at `path` (RenameMethodOn); nothing
// before its first rename there.
std::optional<RenameMethod> RenameMethodOf(const std::string& path);

// Take a method as chosen for the file system of the folder at `path`, or forget every choice.
void RememberRenameMethod(const std::string& path, RenameMethod method);
void ForgetRenameMethods();

// Called between the two steps of a link+unlink rename. When it returns false the rename
// stops there, as a kill at that instant would leave it: both names on the file.
using LinkStepHook = bool (*)();
void SetBetweenLinkAndUnlink(LinkStepHook hook);

// Called in place of the unlink of the old name after a link+unlink rename's link: an errno
// makes that unlink fail with it, 0 lets it happen.
using UnlinkFault = int (*)();
void SetUnlinkFault(UnlinkFault fault);

}  // namespace hizuke::posix
