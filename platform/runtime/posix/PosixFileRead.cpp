// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/posix/PosixFolder.h"
#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::atomic<ReadCall> readCall{nullptr};

ssize_t ReadSome(int fd, char* into, std::size_t size) {
  const ReadCall call = readCall.load(std::memory_order_relaxed);
  return call != nullptr ? call(fd, into, size) : read(fd, into, size);
}

// Reads `size` bytes in pieces, showing the observer each piece as soon as it has arrived.
void ReadExactly(int fd, char* into, std::size_t size, ReadObserver* observer) {
  const std::size_t piece = observer != nullptr ? ReadPieceSize : size;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ReadSome(fd, into + done, std::min(piece, size - done));
    if (got < 0 && errno == EINTR) continue;
    // A file that shrank under us is as unreadable as one that failed.
    if (got <= 0) throw EReadError(StreamReadMessage());
    done += static_cast<std::size_t>(got);
    if (observer != nullptr) observer->Arrived({into, done});
  }
}

}  // namespace

void SetReadCall(ReadCall call) { readCall.store(call); }

TMemoryStream ReadWholeFile(int folder, const std::string& folderPath, const std::string& name,
                            ReadObserver* observer) {
  // Non-blocking, so that opening a FIFO does not wait for a writer that never comes. A link
  // is followed only on a second try: opened without, the entry is the file, and its status
  // gives the entry's own last-write time without another look.
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = IsEntryName(name) ? openat(folder, name.c_str(), kFlags | O_NOFOLLOW) : -1;
  const bool entryIsTheFile = fd >= 0;
  if (fd < 0 && errno == ELOOP) fd = openat(folder, name.c_str(), kFlags);
  const FileDescriptor file(fd);
  struct stat status;
  if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw EFOpenError(FileOpenMessage(folderPath + name));
  }
  if (observer != nullptr && entryIsTheFile) {
    if (const auto packed = PackedLocalTime(status.st_mtim.tv_sec)) {
      observer->LastWriteKnown(*packed);
    }
  }
  // Only the size seen at the open is read: a file that grows meanwhile is read to there.
  // The bytes are copied, never mapped: a mapping came out ahead only where a write had just
  // left the pages in large folios, and far behind where read-ahead had brought them in one
  // page to a folio, as a cold run leaves them; a mapping costs per page, a copy per byte.
  TMemoryStream stream(static_cast<std::size_t>(status.st_size));
  ReadExactly(file.Get(), stream.Memory(), stream.Size(), observer);
  return stream;
}

}  // namespace hizuke::posix
