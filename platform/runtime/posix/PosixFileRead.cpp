// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/posix/PosixFolder.h"
#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {
namespace {

constexpr int kPathFlags = O_PATH | O_CLOEXEC;
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY;

// openat2's flag that opens a regular file and nothing else, and the error it gives for any
// other kind of entry, where the C library's headers do not have them yet. A kernel without
// the flag refuses it as an unknown one (EINVAL).
#ifdef OPENAT2_REGULAR
constexpr std::uint64_t kRegularOnly = OPENAT2_REGULAR;
#else
constexpr std::uint64_t kRegularOnly = std::uint64_t{1} << 32;
#endif
#ifdef EFTYPE
constexpr int kNoRegularFile = EFTYPE;
#else
constexpr int kNoRegularFile = 134;
#endif

int OpenAt2(int folder, const char* name, std::uint64_t flags) {
  open_how how{};
  how.flags = flags;
  return static_cast<int>(syscall(SYS_openat2, folder, name, &how, sizeof how));
}

// Whether the kernel takes the flag as that flag: the folder itself, opened with it, is
// refused as no regular file. Anything else (an unknown flag, no openat2, a filter that
// forbids it) leaves the look before the open.
bool KernelOpensRegularOnly(int folder) {
  const int fd = OpenAt2(folder, ".", kReadFlags | kRegularOnly);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  return errno == kNoRegularFile;
}

// The entry opened for reading only where the kernel finds a regular file: no look before
// the open, and so nothing that can change between the look and the open. The entry is
// taken as itself first, and only when it is no regular file (a link among others) is a link
// followed, by a second try.
int OpenRegularOnly(int folder, const std::string& name, bool& followed) {
  followed = false;
  const int fd = OpenAt2(folder, name.c_str(), kReadFlags | O_NOFOLLOW | kRegularOnly);
  if (fd >= 0 || (errno != kNoRegularFile && errno != ELOOP)) return fd;
  followed = true;
  return OpenAt2(folder, name.c_str(), kReadFlags | kRegularOnly);
}

// The file that the O_PATH descriptor `path` holds, opened for reading. Through the
// process's own descriptors (/proc/self/fd, open as `descriptors`) the kernel opens that very
// inode, whatever the entry's name leads to by now, so nothing but the regular file that
// fstat saw is ever opened. Without /proc the entry is opened by its name again, without
// following a link, and must still be that file: an entry swapped in the instant between
// would be opened, but it is refused all the same.
int ReopenForReading(int path, int descriptors, int folder, const std::string& name,
                     const struct stat& seen, bool followed) {
  if (descriptors >= 0) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", path);
    return openat(descriptors, number, kReadFlags);
  }
  const int fd =
      openat(folder, name.c_str(), kReadFlags | O_NONBLOCK | (followed ? 0 : O_NOFOLLOW));
  struct stat now;
  if (fd >= 0 && (fstat(fd, &now) != 0 || now.st_dev != seen.st_dev || now.st_ino != seen.st_ino)) {
    close(fd);
    return -1;
  }
  return fd;
}

// An O_PATH descriptor of the entry, with its status: it names the entry without opening
// what the entry is, so a FIFO, a socket or a device is looked at (fstat) but never set
// going. The entry is taken as itself first; only a link is followed, by a second one.
int OpenPath(int folder, const std::string& name, struct stat& status, bool& followed) {
  followed = false;
  int path = openat(folder, name.c_str(), kPathFlags | O_NOFOLLOW);
  if (path < 0) return -1;
  if (fstat(path, &status) != 0) status.st_mode = 0;
  if (!S_ISLNK(status.st_mode)) return path;
  close(path);
  followed = true;
  path = openat(folder, name.c_str(), kPathFlags);
  if (path >= 0 && fstat(path, &status) != 0) status.st_mode = 0;
  return path;
}

class PosixSequentialFile final : public SequentialFile {
 public:
  PosixSequentialFile(OpenedFile file, std::uint64_t size, std::optional<std::uint32_t> lastWrite,
                      ReadCall read)
      : file_(file), fd_(file.Fd), left_(size), lastWrite_(lastWrite), read_(read) {}
  ~PosixSequentialFile() override { Close(file_); }
  PosixSequentialFile(const PosixSequentialFile&) = delete;
  PosixSequentialFile& operator=(const PosixSequentialFile&) = delete;

  std::size_t Read(char* into, std::size_t size) override {
    if (left_ == 0 || size == 0) return 0;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, left_));
    for (;;) {
      const ssize_t got = read_(fd_, into, want);
      if (got < 0 && errno == EINTR) continue;
      // A file that shrank under us is as unreadable as one that failed.
      if (got <= 0) throw EReadError(StreamReadMessage());
      left_ -= static_cast<std::uint64_t>(got);
      return static_cast<std::size_t>(got);
    }
  }

  std::optional<std::uint32_t> LastWriteDosTime() const override { return lastWrite_; }

 private:
  OpenedFile file_;
  int fd_;
  std::uint64_t left_;  // only the size seen at the open is read
  std::optional<std::uint32_t> lastWrite_;
  ReadCall read_;
};

}  // namespace

FolderDescriptors DescriptorsFor(int folder, RegularOnly regularOnly) {
  if (regularOnly == RegularOnly::KernelWhereItCan && KernelOpensRegularOnly(folder)) {
    return {folder, true, -1};
  }
  return {folder, false, open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC)};
}

void Close(const FolderDescriptors& at) {
  if (at.Descriptors >= 0) close(at.Descriptors);
}

void Close(const OpenedFile& file) {
  if (file.Fd < 0) return;
  // Both in one call where they are neighbours, as they mostly are: a system call a file.
  if (file.Path >= 0 && file.Fd == file.Path + 1) {
    close_range(static_cast<unsigned>(file.Path), static_cast<unsigned>(file.Fd), 0);
    return;
  }
  close(file.Fd);
  if (file.Path >= 0) close(file.Path);
}

OpenedFile OpenRegularFile(const FolderDescriptors& at, const std::string& name,
                           struct stat& status, bool* entryIsTheFile) {
  if (!IsEntryName(name)) return {};
  bool followed = false;
  if (at.KernelOpensRegularOnly) {
    const int fd = OpenRegularOnly(at.Folder, name, followed);
    if (fd < 0) return {};
    // The status is needed for the size all the same, and holds the kernel to its word.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      close(fd);
      return {};
    }
    if (entryIsTheFile != nullptr) *entryIsTheFile = !followed;
    return {fd, -1};
  }
  const int path = OpenPath(at.Folder, name, status, followed);
  if (path < 0) return {};
  if (entryIsTheFile != nullptr) *entryIsTheFile = !followed;
  const int fd = S_ISREG(status.st_mode)
                     ? ReopenForReading(path, at.Descriptors, at.Folder, name, status, followed)
                     : -1;
  if (fd < 0) {
    close(path);
    return {};
  }
  return {fd, path};
}

std::unique_ptr<SequentialFile> OpenSequential(const FolderDescriptors& at,
                                               const std::string& folderPath,
                                               const std::string& name, ReadCall read) {
  struct stat status;
  bool entryIsTheFile = false;
  const OpenedFile file = OpenRegularFile(at, name, status, &entryIsTheFile);
  if (file.Fd < 0) throw EFOpenError(FileOpenMessage(folderPath + name));
  // The bytes are copied, never mapped: a mapping came out ahead only where a write had just
  // left the pages in large folios, and far behind where read-ahead had brought them in one
  // page to a folio, as a cold run leaves them; a mapping costs per page, a copy per byte.
  // The entry's status gives its own last-write time without another look.
  return std::make_unique<PosixSequentialFile>(
      file, static_cast<std::uint64_t>(status.st_size),
      entryIsTheFile ? PackedLocalTime(status.st_mtim.tv_sec) : std::nullopt, read);
}

}  // namespace hizuke::posix
