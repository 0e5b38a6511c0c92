// SPDX-License-Identifier: MIT
// Why the file system says no to a rename, as one of the shared refusals, and which refusals
// can be known before a rename is tried.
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

#include "platform/runtime/RefusalCodes.h"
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

// The refusals errno stands for.
constexpr TRefusalCodes<int> kRefusals[] = {
    {Refusal::NameTaken, {EEXIST, ENOTEMPTY}},
    {Refusal::ReadOnly, {EROFS}},
    {Refusal::Permission, {EACCES, EPERM}},
    {Refusal::NoSuchFile, {ENOENT}},
    {Refusal::InUse, {EBUSY, ETXTBSY}},
    {Refusal::NoSpace, {ENOSPC}},
    {Refusal::Quota, {EDQUOT}},
    {Refusal::NotUsable, {EINVAL, EILSEQ}},
    {Refusal::NameTooLong, {ENAMETOOLONG}},
    {Refusal::DeviceError, {EIO, ENXIO, ENODEV, ENOTCONN, ESTALE}},
};

// The refusal an inode flag makes: the one for a file, or for a folder.
struct FlagRefusals {
  Refusal Immutable;
  Refusal AppendOnly;
};
constexpr FlagRefusals kFileRefusals{Refusal::ImmutableFile, Refusal::AppendOnlyFile};
constexpr FlagRefusals kFolderRefusals{Refusal::ImmutableFolder, Refusal::AppendOnlyFolder};

std::optional<Refusal> FlagsRefusal(int folder, const char* name, const struct stat& status,
                                    const FlagRefusals& refusals) {
#if defined(__linux__)
  const auto flags = InodeFlags(folder, name, status);
  if (flags && (*flags & FS_IMMUTABLE_FL) != 0) return refusals.Immutable;
  if (flags && (*flags & FS_APPEND_FL) != 0) return refusals.AppendOnly;
#else
  static_cast<void>(folder);
  static_cast<void>(name);
  static_cast<void>(status);
  static_cast<void>(refusals);
#endif
  return std::nullopt;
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
std::optional<Refusal> EntryRefusal(int folder, const std::string& from, const RenamePlan& plan) {
  if (faccessat(folder, ".", W_OK | X_OK, 0) != 0) return RefusalOfError(errno);
  struct stat folderStatus;
  if (fstat(folder, &folderStatus) != 0) return RefusalOfError(errno);
  struct stat entry;
  if (plan.SourceOnDisk) {
    if (fstatat(folder, from.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
      return RefusalOfError(errno);
    if (StickyForbids(folderStatus, entry)) return Refusal::Permission;
  }
  std::optional<Refusal> refusal = FlagsRefusal(folder, ".", folderStatus, kFolderRefusals);
  if (!refusal && plan.SourceOnDisk) {
    refusal = FlagsRefusal(folder, from.c_str(), entry, kFileRefusals);
  }
  return refusal;
}

}  // namespace

Refusal RefusalOfError(int error) { return RefusalFor(kRefusals, error); }

// Through the folder's descriptor, as the rename itself goes, and in the order the kernel
// checks: the file system, the source, the target, then the folder and the entry.
std::optional<Refusal> RenameRefusalFor(int folder, const std::string& from, const std::string& to,
                                        const RenamePlan& plan) {
  if (!IsEntryName(from) || !IsEntryName(to) || from == to) return Refusal::NotUsable;
  if (ReadOnly(folder)) return Refusal::ReadOnly;
  if (!plan.SourceThere) return Refusal::NoSuchFile;
  if (plan.SourceOnDisk) {
    struct stat entry;
    if (fstatat(folder, from.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
      return RefusalOfError(errno);
  }
  if (plan.TargetTaken) return Refusal::NameTaken;
  return EntryRefusal(folder, from, plan);
}

Refusal WhyRenameFailed(int folder, const std::string& from, const std::string& to, int error) {
  if (error == EEXIST || error == ENOTEMPTY || error == ENOENT) return RefusalOfError(error);
  // The file system's errno for an immutable file or a sticky folder is a bare EPERM; the
  // same look as a dry run's tells which it was.
  const std::optional<Refusal> seen = RenameRefusalFor(folder, from, to, RenamePlan{});
  return seen && seen != Refusal::NameTaken ? *seen : RefusalOfError(error);
}

}  // namespace hizuke::posix
