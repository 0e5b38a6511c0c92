// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {
namespace {

// errno values with which renameat2 says "not this flag here", as opposed to "no".
bool FlagUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

}  // namespace

bool RenameByLink(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) != 0) return false;
  if (unlink(from.c_str()) == 0) return true;
  // Both names now point at the file; take the new one back so the entry keeps its name.
  const int error = errno;
  unlink(to.c_str());
  errno = error;  // the caller tells why from the first failure
  return false;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  return FlagUnsupported(errno) && RenameByLink(from, to);
}

}  // namespace hizuke::posix
