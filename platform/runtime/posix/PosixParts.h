// SPDX-License-Identifier: MIT
#pragma once

// The pieces the POSIX run-time is assembled from; separate so that each can be tested on
// its own, the rename's methods in particular.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/MemoryStream.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::posix {

std::unique_ptr<FolderSearch> OpenFolderSearch(const std::string& pattern, int attributes);

// How a file system renames without replacing, best first. Chosen once per file system,
// by the first rename on it, and remembered for as long as the program runs.
enum class RenameMethod {
  NoReplace,      // renameat2 with RENAME_NOREPLACE: the kernel refuses a taken name
  LinkUnlink,     // link() refuses a taken name; the old name is unlinked after
  CheckedRename,  // no hard links: the new name is looked up, found free, then renamed to
};
const char* RenameMethodText(RenameMethod method);

// Renames within one folder and never replaces; 0 when renamed, else the errno that says
// why not (EEXIST when the name is taken).
int RenameNoReplace(const std::string& from, const std::string& to);

// One method on its own, relative to the folder's descriptor; 0 or the errno.
int RenameWith(RenameMethod method, int folder, const char* from, const char* to);

// The link+unlink method, telling whether the link step was made (the unlink may fail).
int RenameByLinkAt(int folder, const char* from, const char* to, bool* linked);

// link() fails when the target exists, so link-then-unlink never replaces anything. It
// cannot move a folder, or anything on a file system without hard links: those are refused.
bool RenameByLink(const std::string& from, const std::string& to);

// RenameNoReplace, and why it was refused.
RenameResult RenameReporting(const std::string& from, const std::string& to);

// errno in a few words ("name taken", "permission denied", ...).
std::string ReasonFor(int error);

std::string RenameRefusalFor(const std::string& from, const std::string& to);
std::string FolderListError(const std::string& folder);

// The method chosen for the folder's file system; nothing before its first rename.
std::optional<RenameMethod> RenameMethodOf(const std::string& folder);

// For tests: take a method as chosen for the folder's file system, or forget every choice.
void RememberRenameMethod(const std::string& folder, RenameMethod method);
void ForgetRenameMethods();

// For tests: called between the two steps of a link+unlink rename. When it returns false
// the rename stops there, as a kill at that instant would leave it: both names on the file.
using LinkStepHook = bool (*)();
void SetBetweenLinkAndUnlink(LinkStepHook hook);

// How much of a file is read before the observer sees it: small enough that the piece and
// the page-cache bytes it was copied from stay in the core's cache until the observer has
// looked at it, large enough that a read() call costs little beside its copy. 256 KiB was 2
// to 4% faster than 512 KiB on camera pictures in every page-cache state, and no slower on
// the default corpus, whose files are mostly smaller.
inline constexpr std::size_t ReadPieceSize = 256 * 1024;

// The whole file, copied into its stream; with an observer, read in pieces of ReadPieceSize,
// each shown to it.
TMemoryStream ReadWholeFile(const std::string& path, ReadObserver* observer = nullptr);

// For tests: the call that reads a file's bytes, read() while none is set, so that a test
// can make a read fail partway through a file, as a failing device does.
using ReadCall = ssize_t (*)(int fd, char* into, std::size_t size);
void SetReadCall(ReadCall call);

std::optional<std::uint32_t> LastWriteDosTime(const std::string& path);
// A modification time in local time, in the packed form; nothing when it has none.
std::optional<std::uint32_t> PackedLocalTime(std::time_t time);

// Asks the kernel to start reading files the run will read soon, when they are not cached.
// Holds no descriptor between calls.
class ReadAhead {
 public:
  void Hint(const std::string& path);

 private:
  void Probed(bool cached);
  unsigned cachedInARow_ = 0;
  unsigned skip_ = 0;  // hints to pass over before the next look
};

}  // namespace hizuke::posix
