// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/runtime/Wildcard.h"
#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {
namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

class PosixFolderSearch : public FolderSearch {
 public:
  PosixFolderSearch(DIR* dir, std::string mask, int attributes)
      : dir_(dir), mask_(std::move(mask)), attributes_(attributes) {}
  ~PosixFolderSearch() override {
    if (dir_ != nullptr) closedir(dir_);
  }
  PosixFolderSearch(const PosixFolderSearch&) = delete;
  PosixFolderSearch& operator=(const PosixFolderSearch&) = delete;

  bool Next(std::string& name) override {
    if (dir_ == nullptr) return false;
    // A read error ends the search like its end does: what was found so far still counts.
    while (const dirent* entry = readdir(dir_)) {
      if (IsDotOrDotDot(entry->d_name) || !MatchesMask(entry->d_name, mask_)) continue;
      if (!Admitted(*entry)) continue;
      name.assign(entry->d_name);
      return true;
    }
    return false;
  }

 private:
  // Dot-files stand for hidden entries; the other attribute bits have no POSIX meaning.
  bool Admitted(const dirent& entry) const {
    if ((attributes_ & faHidden) == 0 && entry.d_name[0] == '.') return false;
    if ((attributes_ & faDirectory) == 0 && IsFolder(entry)) return false;
    return true;
  }

  bool IsFolder(const dirent& entry) const {
    if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
    struct stat status;
    return fstatat(dirfd(dir_), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
  }

  DIR* dir_;
  std::string mask_;
  int attributes_;
};

// A stream of the folder's entries from its start, over a descriptor of its own; null when
// there is none.
DIR* DirectoryOf(int fd) {
  if (fd < 0) return nullptr;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) close(fd);
  return dir;
}

}  // namespace

std::unique_ptr<FolderSearch> OpenFolderSearch(const std::string& pattern, int attributes) {
  PathParts parts = SplitPath(pattern);
  return std::make_unique<PosixFolderSearch>(DirectoryOf(OpenFolderPath(parts.Folder, O_RDONLY)),
                                             std::move(parts.Name), attributes);
}

// "." opened anew from the folder's descriptor: the folder itself, with a read position of
// its own, whatever its path leads to now.
std::unique_ptr<FolderSearch> SearchFolder(int folder, const std::string& mask, int attributes) {
  const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return std::make_unique<PosixFolderSearch>(DirectoryOf(fd), mask, attributes);
}

}  // namespace hizuke::posix
