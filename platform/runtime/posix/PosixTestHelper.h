// SPDX-License-Identifier: MIT
#pragma once

// Seams for tests only: what a test needs to put the POSIX layer's renames and reads in states
// that the OS does not produce on demand, and to see what they chose. Every member is private: the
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

  // Folders opened after it are renamed as on a file system that answers by path (true) or
  // that answers the descriptor itself (false), whatever theirs does; nothing: by their own.
  // NFS, which has hard links and no flag and answers the descriptor itself, is renamed by
  // link+unlink; with false a FUSE mount stands in for it.
  static void SetAnswersByPath(std::optional<bool> answer);

  // Called between the two steps of a link+unlink rename. When it returns false the rename
  // stops there, as a kill at that instant would leave it: both names on the file.
  static void SetBetweenLinkAndUnlink(LinkStepHook hook);

  // Called in place of the unlink of the old name after a link+unlink rename's link: an errno
  // makes that unlink fail with it, 0 lets it happen.
  static void SetUnlinkFault(UnlinkFault fault);

  // The folder at `runFolder` (with its trailing delimiter) opened as a run opens it, whose
  // files are read with `read` instead of read(2): a read that fails partway through a file
  // or is interrupted, as a failing device or a signal makes it. The programs' folders read
  // with read(2) and pread(2) themselves, given them when they are opened.
  static OpenedFolder OpenFolderReadingWith(const std::string& runFolder, ReadCall read) {
    return OpenRunFolder(runFolder, {read, &::pread});
  }
  // The same for the reads at an offset: `readAt` instead of pread(2).
  static OpenedFolder OpenFolderReadingAtWith(const std::string& runFolder, ReadAtCall readAt) {
    return OpenRunFolder(runFolder, {&::read, readAt});
  }

  // The folder at `runFolder` opened as a run opens it on a kernel without openat2's flag for
  // regular files: each entry looked at first, then reopened through /proc/self/fd.
  static OpenedFolder OpenFolderLookingFirst(const std::string& runFolder) {
    return OpenRunFolder(runFolder, ReadCalls{}, RegularOnly::LookFirst);
  }
};

}  // namespace hizuke::posix
