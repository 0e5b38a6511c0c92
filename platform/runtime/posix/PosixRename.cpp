// SPDX-License-Identifier: MIT
// A rename that the folder's one call (PosixRunFolder::RenameFile) did not do: choosing the
// method for a file system, the methods without the flag, the mending of a link+unlink
// rename cut in two, and why a rename was refused. Nothing here runs while renames work.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/posix/PosixParts.h"
#include "platform/runtime/posix/PosixTestHelper.h"

namespace hizuke::posix {
namespace {

// Which method each file system got, decided by its first rename that told. A folder reads it
// once, when it is opened, and writes it when it chooses.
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

MethodMemory& Memory() {
  static MethodMemory memory;
  return memory;
}

void Choose(RenamePlace& place, RenameMethod method) {
  place.Method = method;
  Memory().Remember(place.Key, method);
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

// Look, then rename at once, and remember it where it worked.
int RenameCheckedChoosing(RenamePlace& place, const char* from, const char* to) {
  const int result = RenameWith(RenameMethod::CheckedRename, place.Fd, from, to);
  if (result == 0) Choose(place, RenameMethod::CheckedRename);
  return result;
}

// Neither the flag nor a link: this entry is a folder (a rename never replaces a file with
// one) or the file system has no hard links, which is then remembered.
int RenameWithoutLink(RenamePlace& place, const char* from, const char* to, int linkError) {
  struct stat source;
  if (fstatat(place.Fd, from, &source, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (linkError == EPERM && S_ISDIR(source.st_mode)) {
    return RenameWith(RenameMethod::CheckedRename, place.Fd, from, to);
  }
  if (!LinksUnsupported(linkError, source)) return linkError;
  // Chosen only once it worked: a name the file system cannot hold is refused by every
  // call, the flag's too, and says nothing about the flag.
  return RenameCheckedChoosing(place, from, to);
}

// link+unlink, or what is left where the link is refused. A link that was made shows that
// the file system has them, whatever the unlink after it says.
int RenameByLinkOrWithout(RenamePlace& place, const char* from, const char* to) {
  bool linked = false;
  const int result = RenameByLinkAt(place.Fd, from, to, &linked);
  if (linked && place.Method != RenameMethod::LinkUnlink) Choose(place, RenameMethod::LinkUnlink);
  if (linked || result == EEXIST) return result;
  return RenameWithoutLink(place, from, to, result);
}

// The first rename on a file system tries the methods best first, each on the rename that
// was asked for, so that finding out renames or creates nothing else. A taken name says
// nothing about the methods: the kernel checks it before the file system is asked. A method
// that says "not here" means the folder's file system is not the one it was chosen on (a
// device number handed to a new mount): the choice is made again.
int RenameAfterFlag(RenamePlace& place, const char* from, const char* to,
                    std::optional<int> flagError) {
  if (place.Method == RenameMethod::CheckedRename) {
    return RenameWith(RenameMethod::CheckedRename, place.Fd, from, to);
  }
  if (flagError) {
    if (!FlagUnsupported(*flagError)) return *flagError;
    if (place.Method) {
      place.Method.reset();
      Memory().Forget(place.Key);
    }
  }
  if (place.ByPath) return RenameCheckedChoosing(place, from, to);
  return RenameByLinkOrWithout(place, from, to);
}

}  // namespace

namespace {

// -1: each file system's own answer; 0 or 1 as a test sets it (PosixTestHelper).
std::atomic<int> answersByPath{-1};

}  // namespace

RenamePlace::RenamePlace(int fd)
    : Fd(fd),
      Key(FileSystemOf(fd)),
      Method(Memory().Known(Key)),
      ByPath(answersByPath.load() < 0 ? AnswersByPath(fd) : answersByPath.load() == 1) {}

void ChoseTheFlag(RenamePlace& place) { Choose(place, RenameMethod::NoReplace); }

RenameResult RenameTheLongWay(RenamePlace& place, const std::string& from, const std::string& to,
                              std::optional<int> flagError) {
  int error = RenameAfterFlag(place, from.c_str(), to.c_str(), flagError);
  if (error == EEXIST) error = FinishInterruptedLink(place.Fd, from.c_str(), to.c_str());
  if (error == 0) return {};
  return {WhyRenameFailed(place.Fd, from, to, error)};
}

bool IsEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::optional<RenameMethod> PosixTestHelper::RenameMethodOf(const std::string& path) {
  const int fd = OpenFolderPath(path, O_PATH);
  if (fd < 0) return std::nullopt;
  const FileSystemKey key = FileSystemOf(fd);
  close(fd);
  return Memory().Known(key);
}

void PosixTestHelper::RememberRenameMethod(const std::string& path, RenameMethod method) {
  const int fd = OpenFolderPath(path, O_PATH);
  if (fd < 0) return;
  Memory().Remember(FileSystemOf(fd), method);
  close(fd);
}

void PosixTestHelper::ForgetRenameMethods() { Memory().ForgetAll(); }

void PosixTestHelper::SetAnswersByPath(std::optional<bool> answer) {
  answersByPath.store(answer ? static_cast<int>(*answer) : -1);
}

}  // namespace hizuke::posix
