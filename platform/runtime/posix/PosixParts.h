// SPDX-License-Identifier: MIT
#pragma once

// The pieces the POSIX run-time is assembled from; separate so that each can be tested on
// its own, the rename's methods in particular. Every call on an entry works relative to the
// descriptor of its folder, opened once for the run, and names the entry by its name alone.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixFolder.h"

namespace hizuke::posix {

// The calls that copy a file's bytes: read(2) and pread(2), or in the tests ones that fail as
// a device does (PosixTestHelper.h).
using ReadCall = ssize_t (*)(int fd, void* into, std::size_t size);
using ReadAtCall = ssize_t (*)(int fd, void* into, std::size_t size, off_t offset);
struct ReadCalls {
  ReadCall Read = &::read;
  ReadAtCall ReadAt = &::pread;
};

// How a folder makes sure that it opens nothing but regular files: where the kernel takes
// openat2's flag for it (OPENAT2_REGULAR), the kernel refuses anything else before it opens
// it; elsewhere each entry is looked at first (an O_PATH descriptor and fstat), and a regular
// file is then opened through the process's own descriptors (/proc/self/fd).
enum class RegularOnly {
  KernelWhereItCan,  // the flag, where the kernel has it; the look first elsewhere
  LookFirst,         // the look first, as on a kernel without the flag
};

// The folder at `runFolder`, opened for a run (see Folder), its files read with `reads` and
// opened as `regularOnly` says; the refusal when it cannot be opened for listing.
OpenedFolder OpenRunFolder(const std::string& runFolder, ReadCalls reads,
                           RegularOnly regularOnly = RegularOnly::KernelWhereItCan);

// A search of the folder part of `pattern` for the lists that show folders.
std::unique_ptr<FolderSearch> OpenFolderSearch(const std::string& pattern, int attributes);
// A search of the open folder `folder` (which stays the caller's).
std::unique_ptr<FolderSearch> SearchFolder(int folder, const std::string& mask, int attributes);

// A name that names one entry of a folder and nothing else: not empty, no "/", not "." or "..".
bool IsEntryName(std::string_view name);

// How a file system renames without replacing, best first. Chosen once per file system,
// by the first rename on it, and remembered for as long as the program runs.
enum class RenameMethod {
  NoReplace,      // renameat2 with RENAME_NOREPLACE: the kernel refuses a taken name
  LinkUnlink,     // link() refuses a taken name; the old name is unlinked after
  CheckedRename,  // no hard links: the new name is looked up, found free, then renamed to
};
const char* RenameMethodText(RenameMethod method);

// Where an open folder renames: its descriptor (the folder's own, not closed here), the file
// system it is on, and the method the folder renames with once that is known. A folder
// starts with the method its file system got in this program before, if any.
struct RenamePlace {
  explicit RenamePlace(int fd);
  int Fd;
  FileSystemKey Key;
  std::optional<RenameMethod> Method;
  // Answered by path (AnswersByPath): no link+unlink, whose unlink of the old name would
  // remove another folder's entry of it if the folder were swapped between the two calls.
  bool ByPath = false;
  // Whether a rename starts with the flag: the method, or the first try while none is known.
  bool TriesFlagFirst() const {
    return Method.value_or(RenameMethod::NoReplace) == RenameMethod::NoReplace;
  }
};

// The flag worked where no method was known yet: it is the method, for this folder and for
// every folder opened on its file system after it.
void ChoseTheFlag(RenamePlace& place);

// What a rename of two entry names (checked: IsEntryName, and not the same) does after its
// first try, or instead of it: `flagError` is the errno of a renameat2 with the flag that
// failed, nothing when the place's method is another and the flag was not tried. Falls back
// to the other methods where the flag is not supported (choosing again), finishes a rename
// that a link+unlink left halfway, and says why the rename was refused.
RenameResult RenameTheLongWay(RenamePlace& place, const std::string& from, const std::string& to,
                              std::optional<int> flagError);

// One method on its own; 0 or the errno.
int RenameWith(RenameMethod method, int folder, const char* from, const char* to);

// The link+unlink method, telling whether the link step was made (the unlink may fail).
int RenameByLinkAt(int folder, const char* from, const char* to, bool* linked);

// The refusal that the errno of a failed rename of `from` to `to` stands for, looked into
// further where a bare errno does not tell (EPERM: an immutable file, a sticky folder).
Refusal WhyRenameFailed(int folder, const std::string& from, const std::string& to, int error);

// errno as one of the refusals.
Refusal RefusalOfError(int error);

// What can be known of a rename within the open folder before it is tried (see
// FolderQuestions).
std::optional<Refusal> RenameRefusalFor(int folder, const std::string& from, const std::string& to,
                                        const RenamePlan& plan);

// How a run's folder opens its files for reading (see RegularOnly): its descriptor, and
// either the kernel's flag or the process's descriptors (/proc/self/fd) for reopening an
// O_PATH descriptor (-1 without /proc, when the entry is opened by its name again).
struct FolderDescriptors {
  int Folder = -1;
  bool KernelOpensRegularOnly = false;
  int Descriptors = -1;
};

// The descriptors for reading in the open folder `folder`, as `regularOnly` asks and the
// kernel allows; Close(FolderDescriptors) closes what it opened, not the folder.
FolderDescriptors DescriptorsFor(int folder, RegularOnly regularOnly);
void Close(const FolderDescriptors& at);

// A regular file opened for reading (Fd), and the O_PATH descriptor of its entry it was
// opened through where it was looked at first (Path, else -1), which stays open with it so
// that Close ends both at once.
struct OpenedFile {
  int Fd = -1;
  int Path = -1;
};
void Close(const OpenedFile& file);

// The entry `name` of the folder opened for reading, only when it is a regular file (or a
// link to one), with its status in `status`; no descriptor (Fd -1) for anything else, which
// is never opened. `entryIsTheFile` tells whether the entry was the file itself rather than a
// link to it.
OpenedFile OpenRegularFile(const FolderDescriptors& at, const std::string& name,
                           struct stat& status, bool* entryIsTheFile = nullptr);

// The entry `name` opened for reading with `read` (see SequentialFile); errors name the file
// as `folderPath` + `name`.
std::unique_ptr<SequentialFile> OpenSequential(const FolderDescriptors& at,
                                               const std::string& folderPath,
                                               const std::string& name, ReadCall read);
// The same, for reads at an offset with `readAt` (see RandomAccessFile).
std::unique_ptr<RandomAccessFile> OpenRandomAccess(const FolderDescriptors& at,
                                                   const std::string& folderPath,
                                                   const std::string& name, ReadAtCall readAt);

std::optional<std::uint32_t> LastWriteDosTime(int folder, const std::string& name);
// A modification time in local time, in the packed form; nothing when it has none.
std::optional<std::uint32_t> PackedLocalTime(std::time_t time);

// Asks the kernel to start reading files the run will read soon, when they are not cached.
// Holds no descriptor between calls.
class ReadAhead {
 public:
  void Hint(const FolderDescriptors& at, const std::string& name);

 private:
  void Probed(bool cached);
  unsigned cachedInARow_ = 0;
  unsigned skip_ = 0;  // hints to pass over before the next look
};

}  // namespace hizuke::posix
