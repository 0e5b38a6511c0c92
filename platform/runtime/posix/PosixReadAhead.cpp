// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>

#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {
namespace {

// Whether the file's first page is in the page cache: a read that may not wait for the
// device says so without fetching anything.
bool FirstPageCached(int fd) {
  char byte;
  iovec into{&byte, 1};
  return preadv2(fd, &into, 1, 0, RWF_NOWAIT) == 1;
}

}  // namespace

void ReadAhead::Hint(const FolderDescriptors& at, const std::string& name) {
  if (skip_ > 0) {
    --skip_;
    return;
  }
  // Only regular files are opened early, as for the run's own read: opening anything else
  // may do something of its own, and the run's own open reports it in its turn.
  struct stat status;
  const OpenedFile file = OpenRegularFile(at, name, status);
  if (file.Fd < 0) return;
  if (status.st_size == 0) {
    Close(file);
    return;
  }
  const bool cached = FirstPageCached(file.Fd);
  // The kernel reads the file in the background; its pages stay cached after the close.
  if (!cached) posix_fadvise(file.Fd, 0, 0, POSIX_FADV_WILLNEED);
  Close(file);
  Probed(cached);
}

void ReadAhead::Probed(bool cached) {
  // Where files are found cached, they mostly all are: look at fewer and fewer of them, up
  // to one in 64, so that a warm run pays next to nothing; one that is not cached brings back
  // a look at every file.
  if (!cached) {
    cachedInARow_ = 0;
    return;
  }
  cachedInARow_ = std::min(cachedInARow_ + 1, 6u);
  skip_ = (1u << cachedInARow_) - 1;
}

}  // namespace hizuke::posix
