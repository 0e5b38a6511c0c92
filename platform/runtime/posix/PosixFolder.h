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

// A path cut at its last delimiter: "a/b/c.jpg" gives "a/b/" and "c.jpg"; a path without
// one is in the current folder.
struct PathParts {
  std::string Folder;
  std::string Name;
};
PathParts SplitPath(const std::string& path);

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

// A descriptor of the path opened as a folder (following links), component by component
// where the path is too long for one call; of the caller's to close. -1 with errno set when
// it is not one.
int OpenFolderPath(const std::string& folder, int flags);

}  // namespace hizuke::posix
