// SPDX-License-Identifier: MIT
#pragma once

// Reaching a folder by its path once, however long the path: the kernel takes at most
// PATH_MAX bytes in one call, a run folder may be longer. Everything after that works
// relative to the folder's descriptor.

#include <sys/types.h>

#include <compare>
#include <cstdint>
#include <string>

namespace hizuke::posix {

// Which file system a folder is on, as exactly as the OS tells: a device number alone may
// be handed to the next mount once one is gone.
struct FileSystemKey {
  dev_t Device = 0;
  std::uint64_t Mount = 0;
  bool MountIsUnique = false;
  auto operator<=>(const FileSystemKey&) const = default;
};

// The file system the open folder `fd` is on.
FileSystemKey FileSystemOf(int fd);

// Whether the file system of the open folder `fd` answers each call on it by the folder's
// path on its own side (FUSE, SMB), so that a folder swapped there is what the next call
// reaches.
bool AnswersByPath(int fd);

// Which folder a run's descriptor reaches. On most file systems a descriptor holds its folder
// whatever happens to the path, and there is nothing to check. A FUSE file system that works
// by path (bindfs, sshfs) and an SMB share answer each call on the descriptor from what the
// folder's path leads to on their side at that moment: swapped there for another folder, the
// descriptor reaches that other folder. Where the file system tells the inode numbers of its
// side (bindfs does), the folder's number changes with it, and Holds sees that: asked of the
// file system itself, past the kernel's cache, so that no call is made on another folder's
// word from before. One call, and only on such file systems.
class FolderIdentity {
 public:
  explicit FolderIdentity(int fd);
  // False only when the file system says that `fd` now reaches another folder than at the
  // construction; a look that fails confirms nothing and denies nothing, and the call that
  // follows meets the same failure.
  bool Holds(int fd) const;
  // Whether Holds asks anything: only where the file system answers by path and tells its
  // inode numbers.
  bool Checks() const { return mayFollowPath_; }

 private:
  bool mayFollowPath_ = false;
  dev_t device_ = 0;
  std::uint64_t inode_ = 0;
};

// A descriptor of the path opened as a folder (following links), component by component
// where the path is too long for one call; of the caller's to close. -1 with errno set when
// it is not one.
int OpenFolderPath(const std::string& folder, int flags);

}  // namespace hizuke::posix
