// SPDX-License-Identifier: MIT
// Why the file system says no to a rename or a listing, in a few words, and which refusals
// can be known before a rename is tried.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/runtime/posix/PosixFolder.h"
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

std::string FlagsRefusal(int folder, const char* name, const struct stat& status,
                         const char* kind) {
#if defined(__linux__)
  const auto flags = InodeFlags(folder, name, status);
  if (flags && (*flags & FS_IMMUTABLE_FL) != 0) return std::string("immutable ") + kind;
  if (flags && (*flags & FS_APPEND_FL) != 0) return std::string("append-only ") + kind;
#else
  static_cast<void>(folder);
  static_cast<void>(name);
  static_cast<void>(status);
  static_cast<void>(kind);
#endif
  return {};
}

// In a sticky folder only the owner of an entry or of the folder may move the entry.
bool StickyForbids(const struct stat& folder, const struct stat& entry) {
  const uid_t self = geteuid();
  return (folder.st_mode & S_ISVTX) != 0 && self != 0 && self != folder.st_uid &&
         self != entry.st_uid;
}

}  // namespace

std::string ReasonFor(int error) {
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
    default: {
      std::string text = std::strerror(error);
      if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

// Through the folder's descriptor, as the rename itself goes, so that a path of any length
// is looked at as it would be renamed.
std::string RenameRefusalFor(const std::string& from, const std::string& to) {
  const auto folder = FolderOf(SplitPath(to).Folder);
  if (folder == nullptr) return ReasonFor(errno);
  const std::string name = SplitPath(from).Name;
  struct stat entry;
  if (fstatat(folder->Fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    return ReasonFor(errno);
  }
  struct statvfs volume;
  if (fstatvfs(folder->Fd(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
    return ReasonFor(EROFS);
  }
  if (faccessat(folder->Fd(), ".", W_OK | X_OK, 0) != 0) return ReasonFor(errno);
  struct stat folderStatus;
  if (fstat(folder->Fd(), &folderStatus) != 0) return ReasonFor(errno);
  if (StickyForbids(folderStatus, entry)) return ReasonFor(EACCES);
  std::string refusal = FlagsRefusal(folder->Fd(), ".", folderStatus, "folder");
  if (refusal.empty()) refusal = FlagsRefusal(folder->Fd(), name.c_str(), entry, "file");
  return refusal;
}

std::string FolderListError(const std::string& folder) {
  const int fd = OpenFolderPath(folder, O_RDONLY);
  if (fd < 0) return ReasonFor(errno);
  DIR* const dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    return ReasonFor(error);
  }
  closedir(dir);
  return {};
}

RenameResult RenameReporting(const std::string& from, const std::string& to) {
  const int error = RenameNoReplace(from, to);
  if (error == 0) return {true, {}};
  if (error == EEXIST || error == ENOTEMPTY) return {false, ReasonFor(error)};
  // The file system's errno for an immutable file or a sticky folder is a bare EPERM; the
  // same look as a dry run's tells which it was.
  std::string reason = RenameRefusalFor(from, to);
  return {false, reason.empty() ? ReasonFor(error) : std::move(reason)};
}

}  // namespace hizuke::posix
