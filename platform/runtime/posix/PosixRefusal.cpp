// SPDX-License-Identifier: MIT
// Why the file system says no to a rename, in the shared words, and which refusals can be
// known before a rename is tried.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <cstring>

#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {
namespace {

// The inode flags of a file or folder; nothing for other kinds of entry, which are not
// opened here (a device or a FIFO could answer an open with something else than flags).
std::optional<long> InodeFlags(int folder, const char* name, const struct stat& status) {
#if defined(__linux__)
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return std::nullopt;
  const int fd = openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  long flags = 0;
  const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  close(fd);
  if (known) return flags;
#else
  static_cast<void>(folder);
  static_cast<void>(name);
  static_cast<void>(status);
#endif
  return std::nullopt;
}

// The refusal an inode flag makes: the words for a file, or for a folder.
struct FlagWords {
  const char* Immutable;
  const char* AppendOnly;
};
constexpr FlagWords kFileWords{ImmutableFileReason, AppendOnlyFileReason};
constexpr FlagWords kFolderWords{ImmutableFolderReason, AppendOnlyFolderReason};

const char* FlagsRefusal(int folder, const char* name, const struct stat& status,
                         const FlagWords& words) {
#if defined(__linux__)
  const auto flags = InodeFlags(folder, name, status);
  if (flags && (*flags & FS_IMMUTABLE_FL) != 0) return words.Immutable;
  if (flags && (*flags & FS_APPEND_FL) != 0) return words.AppendOnly;
#else
  static_cast<void>(folder);
  static_cast<void>(name);
  static_cast<void>(status);
  static_cast<void>(words);
#endif
  return "";
}

// In a sticky folder only the owner of an entry or of the folder may move the entry.
bool StickyForbids(const struct stat& folder, const struct stat& entry) {
  const uid_t self = geteuid();
  return (folder.st_mode & S_ISVTX) != 0 && self != 0 && self != folder.st_uid &&
         self != entry.st_uid;
}

bool ReadOnly(int folder) {
  struct statvfs volume;
  return fstatvfs(folder, &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
}

// What the folder and the entry say, in the order the kernel asks: write and search access
// to the folder, the sticky bit, then the folder's flags and the entry's.
std::string EntryRefusal(int folder, const std::string& from, const RenamePlan& plan) {
  if (faccessat(folder, ".", W_OK | X_OK, 0) != 0) return ReasonFor(errno);
  struct stat folderStatus;
  if (fstat(folder, &folderStatus) != 0) return ReasonFor(errno);
  struct stat entry;
  if (plan.SourceOnDisk) {
    if (fstatat(folder, from.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return ReasonFor(errno);
    if (StickyForbids(folderStatus, entry)) return PermissionReason;
  }
  std::string refusal = FlagsRefusal(folder, ".", folderStatus, kFolderWords);
  if (refusal.empty() && plan.SourceOnDisk) {
    refusal = FlagsRefusal(folder, from.c_str(), entry, kFileWords);
  }
  return refusal;
}

}  // namespace

const char* ReasonFor(int error) {
  switch (error) {
    case EEXIST:
    case ENOTEMPTY:
      return NameTakenReason;
    case EROFS:
      return ReadOnlyReason;
    case EACCES:
    case EPERM:
      return PermissionReason;
    case ENOENT:
      return NoSuchFileReason;
    case EBUSY:
    case ETXTBSY:
      return InUseReason;
    case ENOSPC:
      return NoSpaceReason;
    case EDQUOT:
      return QuotaReason;
    case EINVAL:
    case EILSEQ:
      return NotUsableReason;
    case ENAMETOOLONG:
      return NameTooLongReason;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOTCONN:
    case ESTALE:
      return DeviceErrorReason;
    default:
      return OtherRefusalReason;
  }
}

// Through the folder's descriptor, as the rename itself goes, and in the order the kernel
// checks: the file system, the source, the target, then the folder and the entry.
std::string RenameRefusalFor(int folder, const std::string& from, const std::string& to,
                             const RenamePlan& plan) {
  if (!IsEntryName(from) || !IsEntryName(to) || from == to) return NotUsableReason;
  if (ReadOnly(folder)) return ReadOnlyReason;
  if (!plan.SourceThere) return NoSuchFileReason;
  if (plan.SourceOnDisk) {
    struct stat entry;
    if (fstatat(folder, from.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return ReasonFor(errno);
  }
  if (plan.TargetTaken) return NameTakenReason;
  return EntryRefusal(folder, from, plan);
}

RenameResult RenameReporting(int folder, const FileSystemKey& key, const std::string& from,
                             const std::string& to) {
  if (!IsEntryName(from) || !IsEntryName(to)) return {false, NotUsableReason};
  const int error = RenameNoReplace(folder, key, from.c_str(), to.c_str());
  if (error == 0) return {true, {}};
  if (error == EEXIST || error == ENOTEMPTY || error == ENOENT) return {false, ReasonFor(error)};
  // The file system's errno for an immutable file or a sticky folder is a bare EPERM; the
  // same look as a dry run's tells which it was.
  std::string reason = RenameRefusalFor(folder, from, to, RenamePlan{});
  if (reason.empty() || reason == NameTakenReason) reason = ReasonFor(error);
  return {false, std::move(reason)};
}

}  // namespace hizuke::posix
