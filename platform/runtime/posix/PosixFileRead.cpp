// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/posix/PosixFolder.h"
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

// Brings in every page of bytes [from, to) of a mapping, so that a page the file cannot give
// shows now, as a read error, and not only when the bytes are used.
void TouchPages(std::string_view bytes, std::size_t from, std::size_t to) {
  static const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const volatile char* const begin = bytes.data();
  for (std::size_t at = from; at < to; at += pageSize) static_cast<void>(begin[at]);
}

// A mapped file is read without a copy: the observer's look at each piece brings its pages
// in, and the touch after it brings in those it did not look at (it stops at what it finds),
// from the core's cache where it did.
TMemoryStream ReadMapped(std::unique_ptr<GuardedMapping> mapping, ReadObserver* observer) {
  const std::string_view bytes = mapping->Bytes();
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t end = std::min(done + ReadPieceSize, bytes.size());
    if (observer != nullptr) observer->Arrived(bytes.substr(0, end));
    TouchPages(bytes, done, end);
    // What the observer made of a torn piece goes with the read error.
    if (!mapping->StayedReadable()) throw EReadError(StreamReadMessage());
    done = end;
  }
  return TMemoryStream(bytes, std::move(mapping));
}

}  // namespace

TMemoryStream ReadWholeFile(const std::string& path, ReadObserver* observer) {
  // Non-blocking, so that opening a FIFO does not wait for a writer that never comes.
  const FileDescriptor file(OpenInFolder(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status;
  if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw EFOpenError(FileOpenMessage(path));
  }
  // Only the size seen at the open is read: a file that grows meanwhile is read to there.
  const auto size = static_cast<std::size_t>(status.st_size);
  // A file too large for the reused buffer would be copied into new memory, which costs more
  // than mapping it; where it cannot be mapped, it is copied all the same.
  if (size > TMemoryStream::ReusedBufferSize) {
    if (auto mapping = GuardedMapping::Map(file.Get(), size)) {
      return ReadMapped(std::move(mapping), observer);
    }
  }
  TMemoryStream stream(size);
  ReadExactly(file.Get(), stream.Memory(), stream.Size(), observer);
  return stream;
}

}  // namespace hizuke::posix
