// SPDX-License-Identifier: MIT
#include "platform/runtime/posix/PosixFolder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace hizuke::posix {
namespace {

constexpr int kPathOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;

// close() may change errno; the caller wants the error that made it give up.
int CloseKeepingErrno(int fd) {
  const int error = errno;
  close(fd);
  errno = error;
  return -1;
}

// The end of the next piece of `path` from `start` that the kernel takes in one call: the
// rest, or up to the last delimiter that keeps it short enough.
std::size_t PieceEnd(const std::string& path, std::size_t start) {
  if (path.size() - start < PATH_MAX) return path.size();
  const std::size_t cut = path.rfind('/', start + PATH_MAX - 1);
  return cut == std::string::npos || cut <= start ? std::string::npos : cut;
}

int WalkFolderPath(const std::string& path) {
  int folder = open(path.front() == '/' ? "/" : ".", kPathOnly);
  std::size_t start = 0;
  while (folder >= 0) {
    start = path.find_first_not_of('/', start);
    if (start == std::string::npos) return folder;
    const std::size_t end = PieceEnd(path, start);
    if (end == std::string::npos) {
      errno = ENAMETOOLONG;  // one name longer than any the OS takes
      return CloseKeepingErrno(folder);
    }
    const int next = openat(folder, path.substr(start, end - start).c_str(), kPathOnly);
    if (next < 0) return CloseKeepingErrno(folder);
    close(folder);
    folder = next;
    start = end;
  }
  return -1;
}

// Linux 6.8 numbers mounts without ever handing a number out again; older kernels reuse
// the numbers of mounts that are gone, as they reuse device numbers.
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x4000U
#endif

// The file systems whose calls on a descriptor are answered by path on their side.
constexpr long kFuseMagic = 0x65735546;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;

}  // namespace

bool AnswersByPath(int fd) {
  struct statfs volume;
  if (fstatfs(fd, &volume) != 0) return false;
  const long type = static_cast<long>(volume.f_type);
  return type == kFuseMagic || type == kCifsMagic || type == kSmb2Magic;
}

namespace {

struct Reached {
  bool Known = false;
  dev_t Device = 0;
  std::uint64_t Inode = 0;
};

// AT_STATX_FORCE_SYNC: FUSE and SMB answer from attributes cached for up to a second
// otherwise, which would still show the folder that was swapped away.
Reached FolderReached(int fd) {
  struct statx status;
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_INO, &status) != 0 ||
      (status.stx_mask & STATX_INO) == 0) {
    return {};
  }
  return {true, makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
}

}  // namespace

FolderIdentity::FolderIdentity(int fd) : mayFollowPath_(AnswersByPath(fd)) {
  if (!mayFollowPath_) return;
  const Reached reached = FolderReached(fd);
  mayFollowPath_ = reached.Known;
  device_ = reached.Device;
  inode_ = reached.Inode;
}

bool FolderIdentity::Holds(int fd) const {
  if (!mayFollowPath_) return true;
  const Reached reached = FolderReached(fd);
  return !reached.Known || (reached.Device == device_ && reached.Inode == inode_);
}

FileSystemKey FileSystemOf(int fd) {
  struct statx status;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID | STATX_MNT_ID_UNIQUE, &status) != 0) return {};
  FileSystemKey key;
  key.Device = makedev(status.stx_dev_major, status.stx_dev_minor);
  if ((status.stx_mask & (STATX_MNT_ID | STATX_MNT_ID_UNIQUE)) != 0) {
    key.Mount = status.stx_mnt_id;
    key.MountIsUnique = (status.stx_mask & STATX_MNT_ID_UNIQUE) != 0;
  }
  return key;
}

int OpenFolderPath(const std::string& folder, int flags) {
  flags |= O_DIRECTORY | O_CLOEXEC;
  const std::string path = folder.empty() ? "." : folder;
  if (path.size() < PATH_MAX) return open(path.c_str(), flags);
  const int walked = WalkFolderPath(path);
  if (walked < 0 || (flags & O_PATH) != 0) return walked;
  const int reopened = openat(walked, ".", flags);
  if (reopened < 0) return CloseKeepingErrno(walked);
  close(walked);
  return reopened;
}

}  // namespace hizuke::posix
