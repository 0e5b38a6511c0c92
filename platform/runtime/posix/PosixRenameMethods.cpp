// SPDX-License-Identifier: MIT
// The three ways to rename without replacing, each on its own; PosixRename.cpp picks one
// per file system.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/runtime/posix/PosixParts.h"
#include "platform/runtime/posix/PosixTestHooks.h"

namespace hizuke::posix {
namespace {

std::atomic<LinkStepHook> betweenLinkAndUnlink{nullptr};

int ResultOf(int status) { return status == 0 ? 0 : errno; }

int RenameByFlag(int folder, const char* from, const char* to) {
  return ResultOf(renameat2(folder, from, folder, to, RENAME_NOREPLACE));
}

}  // namespace

int RenameByLinkAt(int folder, const char* from, const char* to, bool* linked) {
  if (linkat(folder, from, folder, to, 0) != 0) return errno;
  if (linked != nullptr) *linked = true;
  const LinkStepHook hook = betweenLinkAndUnlink.load();
  if (hook != nullptr && !hook()) return EINTR;
  if (unlinkat(folder, from, 0) == 0) return 0;
  const int error = errno;
  // Both names now point at the file; take the new one back so the entry keeps its name.
  unlinkat(folder, to, 0);
  return error;
}

namespace {

// Without hard links nothing refuses a taken name: look first, then rename at once. Another
// program that creates the same name between the two calls would lose that entry.
int RenameChecked(int folder, const char* from, const char* to) {
  struct stat target;
  if (fstatat(folder, to, &target, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ResultOf(renameat(folder, from, folder, to));
}

}  // namespace

const char* RenameMethodText(RenameMethod method) {
  switch (method) {
    case RenameMethod::NoReplace:
      return "renameat2 RENAME_NOREPLACE";
    case RenameMethod::LinkUnlink:
      return "link + unlink";
    case RenameMethod::CheckedRename:
      return "checked rename (no hard links)";
  }
  return "?";
}

int RenameWith(RenameMethod method, int folder, const char* from, const char* to) {
  switch (method) {
    case RenameMethod::NoReplace:
      return RenameByFlag(folder, from, to);
    case RenameMethod::LinkUnlink:
      return RenameByLinkAt(folder, from, to, nullptr);
    case RenameMethod::CheckedRename:
      return RenameChecked(folder, from, to);
  }
  return EINVAL;
}

void SetBetweenLinkAndUnlink(LinkStepHook hook) { betweenLinkAndUnlink.store(hook); }

}  // namespace hizuke::posix
