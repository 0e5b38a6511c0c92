// SPDX-License-Identifier: MIT
#pragma once

// Seams for tests only: what a test needs to put the POSIX layer's renames in states that the
// OS does not produce on demand, and to see what they chose. Every member is private: the
// tests reach them through their own access class, test::PosixSeams
// (tests/support/PosixSeams.h), the one friend; the programs cannot call them.

#include <optional>
#include <string>

#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::test {
class PosixSeams;
}  // namespace hizuke::test

namespace hizuke::posix {

using LinkStepHook = bool (*)();
using UnlinkFault = int (*)();

class PosixTestHelper {
 private:
  friend class test::PosixSeams;

  // The method chosen for the file system of the folder at `path`; nothing before its first
  // rename there. A folder opened after it starts with it.
  static std::optional<RenameMethod> RenameMethodOf(const std::string& path);

  // Take a method as chosen for the file system of the folder at `path`, for the folders
  // opened after; or forget every choice.
  static void RememberRenameMethod(const std::string& path, RenameMethod method);
  static void ForgetRenameMethods();

  // Called between the two steps of a link+unlink rename. When it returns false the rename
  // stops there, as a kill at that instant would leave it: both names on the file.
  static void SetBetweenLinkAndUnlink(LinkStepHook hook);

  // Called in place of the unlink of the old name after a link+unlink rename's link: an errno
  // makes that unlink fail with it, 0 lets it happen.
  static void SetUnlinkFault(UnlinkFault fault);
};

}  // namespace hizuke::posix
