// SPDX-License-Identifier: MIT
#pragma once

// The pieces the POSIX run-time is assembled from; separate so that each can be tested on
// its own, the rename's methods in particular. Every call on an entry works relative to the
// descriptor of its folder, opened once for the run, and names the entry by its name alone.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/MemoryStream.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixFolder.h"

namespace hizuke::posix {

// The folder at `runFolder`, opened for a run (see Folder); the refusal when it cannot be
// opened for listing.
OpenedFolder OpenRunFolder(const std::string& runFolder);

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

// How much of a file is read before the observer sees it: small enough that the piece and
// the page-cache bytes it was copied from stay in the core's cache until the observer has
// looked at it, large enough that a read() call costs little beside its copy. 256 KiB was 2
// to 4% faster than 512 KiB on camera pictures in every page-cache state, and no slower on
// the default corpus, whose files are mostly smaller.
inline constexpr std::size_t ReadPieceSize = 256 * 1024;

// The whole file `name` of the open folder `folder`, copied into its stream; with an
// observer, read in pieces of ReadPieceSize, each shown to it. Errors name the file as
// `folderPath` + `name`.
TMemoryStream ReadWholeFile(int folder, const std::string& folderPath, const std::string& name,
                            ReadObserver* observer = nullptr);

std::optional<std::uint32_t> LastWriteDosTime(int folder, const std::string& name);
// A modification time in local time, in the packed form; nothing when it has none.
std::optional<std::uint32_t> PackedLocalTime(std::time_t time);

// Asks the kernel to start reading files the run will read soon, when they are not cached.
// Holds no descriptor between calls.
class ReadAhead {
 public:
  void Hint(int folder, const std::string& name);

 private:
  void Probed(bool cached);
  unsigned cachedInARow_ = 0;
  unsigned skip_ = 0;  // hints to pass over before the next look
};

}  // namespace hizuke::posix
