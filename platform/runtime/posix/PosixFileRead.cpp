// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/posix/PosixMapping.h"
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

// Reads `size` bytes in pieces, showing the observer each piece as soon as it has arrived.
void ReadExactly(int fd, char* into, std::size_t size, ReadObserver* observer) {
  const std::size_t piece = observer != nullptr ? ReadPieceSize : size;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, into + done, std::min(piece, size - done));
    if (got < 0 && errno == EINTR) continue;
    // A file that shrank under us is as unreadable as one that failed.
    if (got <= 0) throw EReadError(StreamReadMessage());
    done += static_cast<std::size_t>(got);
    if (observer != nullptr) observer->Arrived({into, done});
  }
}

std::size_t PageSize() {
  static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// Makes sure every page of a mapping from `from` on can be had, so that a page the file
// cannot give shows now, as the read error, and not only when the bytes are used. A page
// already in the page cache can always be had (the kernel counts a page whose read is under
// way or failed as not there), so only the others are touched: after a tag near the start, a
// warm file's later pages cost no more than a look at the page cache. A few pages left over
// are touched without a look, which costs less.
void BringInPagesNotCached(std::string_view bytes, std::size_t from) {
  const std::size_t pageSize = PageSize();
  constexpr std::size_t kTouchedUnseenPages = 16;
  constexpr std::size_t kWindowPages = 4096;
  unsigned char cached[kWindowPages];
  const volatile char* const begin = bytes.data();
  for (from -= from % pageSize; from < bytes.size(); from += kWindowPages * pageSize) {
    const std::size_t length = std::min(kWindowPages * pageSize, bytes.size() - from);
    const std::size_t pages = (length + pageSize - 1) / pageSize;
    const bool known = pages > kTouchedUnseenPages &&
                       mincore(const_cast<char*>(bytes.data() + from), length, cached) == 0;
    for (std::size_t page = 0; page < pages; ++page) {
      if (!known || (cached[page] & 1) == 0) static_cast<void>(begin[from + page * pageSize]);
    }
  }
}

// A file with fewer blocks than its size has holes. Touching a mapping's page of a hole makes
// the file system give the hole a page of its own: on tmpfs, which keeps files in memory,
// every page of a hole read that way stays allocated, and a large sparse file fills the file
// system and the memory. read() of a hole allocates nothing there. A tmpfs file without holes
// has every page already, so the blocks tell all that tmpfs needs.
bool HasHoles(const struct stat& status) {
  return static_cast<unsigned long long>(status.st_blocks) * 512 <
         static_cast<unsigned long long>(status.st_size);
}

// A mapped file is read without a copy: the observer looks at each piece where it lies (it
// stops at what it finds), then whatever pages it did not bring in are brought in.
TMemoryStream ReadMapped(std::unique_ptr<GuardedMapping> mapping, ReadObserver* observer) {
  const std::string_view bytes = mapping->Bytes();
  // What the observer made of a torn piece goes with the read error.
  auto checkReadable = [&] {
    if (!mapping->StayedReadable()) throw EReadError(StreamReadMessage());
  };
  if (observer != nullptr) {
    for (std::size_t done = 0; done < bytes.size();) {
      done = std::min(done + ReadPieceSize, bytes.size());
      observer->Arrived(bytes.substr(0, done));
      checkReadable();
    }
  }
  BringInPagesNotCached(bytes, observer != nullptr ? observer->BytesRead() : 0);
  checkReadable();
  return TMemoryStream(bytes, std::move(mapping));
}

}  // namespace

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
  const auto size = static_cast<std::size_t>(status.st_size);
  // A file too large for the reused buffer would be copied into new memory, which costs more
  // than mapping it; where it cannot be mapped, or has holes, it is copied all the same.
  if (size > TMemoryStream::ReusedBufferSize && !HasHoles(status)) {
    if (auto mapping = GuardedMapping::Map(file.Get(), size)) {
      return ReadMapped(std::move(mapping), observer);
    }
  }
  TMemoryStream stream(size);
  ReadExactly(file.Get(), stream.Memory(), stream.Size(), observer);
  return stream;
}

}  // namespace hizuke::posix
