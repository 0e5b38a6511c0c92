// SPDX-License-Identifier: MIT
// The three ways to rename without replacing, each on its own; PosixRename.cpp picks one
// per file system (the folder's own call does the first, PosixRunFolder::RenameFile).
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/runtime/Language.h"
#include "platform/runtime/posix/PosixParts.h"
#include "platform/runtime/posix/PosixTestHelper.h"

namespace hizuke::posix {
namespace {

std::atomic<LinkStepHook> betweenLinkAndUnlink{nullptr};
std::atomic<UnlinkFault> unlinkFault{nullptr};

int ResultOf(int status) { return status == 0 ? 0 : errno; }

int RenameByFlag(int folder, const char* from, const char* to) {
  return ResultOf(renameat2(folder, from, folder, to, RENAME_NOREPLACE));
}

int UnlinkOldName(int folder, const char* from) {
  const UnlinkFault fault = unlinkFault.load();
  if (const int error = fault != nullptr ? fault() : 0; error != 0) return error;
  return ResultOf(unlinkat(folder, from, 0));
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// After a link whose unlink failed, both names are one file; the new one is taken back so
// that the entry keeps its old name. Only while both are still links of one file: had
// another program removed the old one meanwhile, the new one would be the file's last name.
void TakeBackNewName(int folder, const char* from, const char* to) {
  struct stat source;
  struct stat target;
  if (fstatat(folder, from, &source, AT_SYMLINK_NOFOLLOW) == 0 &&
      fstatat(folder, to, &target, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(source, target)) {
    unlinkat(folder, to, 0);
  }
}

}  // namespace

int RenameByLinkAt(int folder, const char* from, const char* to, bool* linked) {
  if (linkat(folder, from, folder, to, 0) != 0) return errno;
  if (linked != nullptr) *linked = true;
  const LinkStepHook hook = betweenLinkAndUnlink.load();
  if (hook != nullptr && !hook()) return EINTR;
  const int error = UnlinkOldName(folder, from);
  // The old name gone already: another run finished this very rename (it found both names
  // on one file), and counted it. The file is there under its new name; nothing to take back.
  if (error == 0 || error == ENOENT) return error;
  TakeBackNewName(folder, from, to);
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
      return MessageId("checked rename (no hard links)");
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

void PosixTestHelper::SetBetweenLinkAndUnlink(LinkStepHook hook) {
  betweenLinkAndUnlink.store(hook);
}
void PosixTestHelper::SetUnlinkFault(UnlinkFault fault) { unlinkFault.store(fault); }

}  // namespace hizuke::posix
