// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/posix/PosixParts.h"
#include "platform/runtime/posix/PosixTestHooks.h"

namespace hizuke::posix {
namespace {

// Which method each file system got, decided by its first rename that told.
class MethodMemory {
 public:
  std::optional<RenameMethod> Known(const FileSystemKey& key) {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto found = methods_.find(key);
    if (found == methods_.end()) return std::nullopt;
    return found->second;
  }
  void Remember(const FileSystemKey& key, RenameMethod method) {
    const std::lock_guard<std::mutex> guard(lock_);
    methods_[key] = method;
  }
  void Forget(const FileSystemKey& key) {
    const std::lock_guard<std::mutex> guard(lock_);
    methods_.erase(key);
  }
  void ForgetAll() {
    const std::lock_guard<std::mutex> guard(lock_);
    methods_.clear();
  }

 private:
  std::mutex lock_;
  std::map<FileSystemKey, RenameMethod> methods_;
};

// A rename's folder, open, and the file system it is on.
struct Place {
  int Fd;
  FileSystemKey Key;
};

MethodMemory& Memory() {
  static MethodMemory memory;
  return memory;
}

// errno values with which renameat2 says "not this flag here", as opposed to "no". EPERM
// is a "no" (a sticky folder, an immutable file): taking it for the flag would try a link
// that the same rule may leave undone.
bool FlagUnsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Whether a refused link says that the file system has no hard links, rather than that this
// one entry cannot be linked. Linux refuses links to folders everywhere, and to others'
// files where protected_hardlinks is set, both with EPERM.
bool LinksUnsupported(int error, const struct stat& source) {
  if (error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP) return true;
  if (error != EPERM || !S_ISREG(source.st_mode)) return false;
  return geteuid() == 0 || source.st_uid == geteuid();
}

// A name and another that differs only in ASCII case may be one entry on a file system
// that ignores case; the engine never renames between such names.
bool SameIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The one case in which a taken name is not a refusal: it holds the source itself, a second
// hard link of the same file, as a link+unlink rename stopped between its two steps leaves
// it. Removing the source name finishes that rename; nothing is lost, both names are one
// file. One link only (a single entry found under two spellings) is never taken for it, nor
// a name of another file while the source has a second link elsewhere. When the source name
// has gone meanwhile, another run finished the rename: ENOENT, and that run counts it.
int FinishInterruptedLink(int folder, const char* from, const char* to) {
  if (SameIgnoringCase(from, to)) return EEXIST;
  struct stat source;
  struct stat target;
  if (fstatat(folder, from, &source, AT_SYMLINK_NOFOLLOW) != 0 ||
      fstatat(folder, to, &target, AT_SYMLINK_NOFOLLOW) != 0) {
    return EEXIST;
  }
  const bool oneFile = source.st_dev == target.st_dev && source.st_ino == target.st_ino;
  if (!oneFile || !S_ISREG(source.st_mode) || source.st_nlink < 2) return EEXIST;
  return unlinkat(folder, from, 0) == 0 ? 0 : errno;
}

// Neither the flag nor a link: this entry is a folder (a rename never replaces a file with
// one) or the file system has no hard links, which is then remembered.
int RenameWithoutLink(const Place& folder, const char* from, const char* to, int linkError) {
  struct stat source;
  if (fstatat(folder.Fd, from, &source, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (linkError == EPERM && S_ISDIR(source.st_mode)) {
    return RenameWith(RenameMethod::CheckedRename, folder.Fd, from, to);
  }
  if (!LinksUnsupported(linkError, source)) return linkError;
  // Remembered only once it worked: a name the file system cannot hold is refused by every
  // call, the flag's too, and says nothing about the flag.
  const int result = RenameWith(RenameMethod::CheckedRename, folder.Fd, from, to);
  if (result == 0) Memory().Remember(folder.Key, RenameMethod::CheckedRename);
  return result;
}

// link+unlink, or what is left where the link is refused. A link that was made shows that
// the file system has them, whatever the unlink after it says.
int RenameByLinkOrWithout(const Place& folder, const char* from, const char* to) {
  bool linked = false;
  const int result = RenameByLinkAt(folder.Fd, from, to, &linked);
  if (linked) Memory().Remember(folder.Key, RenameMethod::LinkUnlink);
  if (linked || result == EEXIST) return result;
  return RenameWithoutLink(folder, from, to, result);
}

// The first rename on a file system tries the methods best first, each on the rename that
// was asked for, so that finding out renames or creates nothing else. A taken name says
// nothing about the methods: the kernel checks it before the file system is asked. A
// remembered method that says "not here" means the folder's file system is no longer the
// one it was chosen on: the choice is made again.
int RenameChoosing(const Place& folder, const char* from, const char* to) {
  std::optional<RenameMethod> known = Memory().Known(folder.Key);
  if (known == RenameMethod::CheckedRename) {
    return RenameWith(RenameMethod::CheckedRename, folder.Fd, from, to);
  }
  if (!known || known == RenameMethod::NoReplace) {
    const int result = RenameWith(RenameMethod::NoReplace, folder.Fd, from, to);
    if (result == 0 && !known) Memory().Remember(folder.Key, RenameMethod::NoReplace);
    if (!FlagUnsupported(result)) return result;
    if (known) Memory().Forget(folder.Key);
  }
  return RenameByLinkOrWithout(folder, from, to);
}

}  // namespace

bool IsEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

int RenameNoReplace(int folder, const FileSystemKey& key, const char* from, const char* to) {
  if (!IsEntryName(from) || !IsEntryName(to) || std::strcmp(from, to) == 0) return EINVAL;
  const Place place{folder, key};
  const int result = RenameChoosing(place, from, to);
  return result == EEXIST ? FinishInterruptedLink(folder, from, to) : result;
}

std::optional<RenameMethod> RenameMethodOn(const FileSystemKey& key) { return Memory().Known(key); }

std::optional<RenameMethod> RenameMethodOf(const std::string& path) {
  const int fd = OpenFolderPath(path, O_PATH);
  if (fd < 0) return std::nullopt;
  const FileSystemKey key = FileSystemOf(fd);
  close(fd);
  return Memory().Known(key);
}

void RememberRenameMethod(const std::string& path, RenameMethod method) {
  const int fd = OpenFolderPath(path, O_PATH);
  if (fd < 0) return;
  Memory().Remember(FileSystemOf(fd), method);
  close(fd);
}

void ForgetRenameMethods() { Memory().ForgetAll(); }

}  // namespace hizuke::posix
