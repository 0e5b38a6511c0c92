// SPDX-License-Identifier: MIT
#pragma once

// Every call of the POSIX run-time works relative to an open descriptor of the entry's
// folder, so that a path of any length works: the kernel takes at most PATH_MAX bytes in
// one call, a run folder may be longer.

#include <sys/stat.h>
#include <sys/types.h>

#include <compare>
#include <cstdint>
#include <memory>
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

// An open folder (O_PATH: it needs no read permission), closed with the object. Each call
// opens its own: no descriptor stays open between calls, and a folder moved or mounted over
// since the last call is seen as it is now.
class OpenFolder {
 public:
  explicit OpenFolder(int fd) : fd_(fd) {}
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  int Fd() const { return fd_; }
  // The file system it is on.
  FileSystemKey Key() const;

 private:
  int fd_;
};

// The folder, opened component by component where its path is too long for one call;
// null, with errno set, when it cannot be opened.
std::unique_ptr<const OpenFolder> FolderOf(const std::string& folder);

// A descriptor of the path opened as a folder (following links), of the caller's to close;
// -1 with errno set when it is not one.
int OpenFolderPath(const std::string& folder, int flags);

// openat and fstatat on a full path, through its folder's descriptor; -1 with errno set.
int OpenInFolder(const std::string& path, int flags);
int StatInFolder(const std::string& path, struct stat& status, int flags);

}  // namespace hizuke::posix
