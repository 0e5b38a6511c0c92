// SPDX-License-Identifier: MIT
#include "bench/PageCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace hizuke::bench {

// Measures and controls which pages of a folder's files are in the page cache. One helper opens
// the regular files in turn and hands over a descriptor, and the resident count comes from mapping
// a file and asking mincore(), which does not load the pages it reports on. Eviction uses that
// count to decide whether a second attempt is needed, and recaching starts with an eviction.
Residency ResidentPages(int fd) {
  struct stat status;
  // An empty file cannot be mapped, so it reports zero pages of zero.
  if (fstat(fd, &status) != 0 || status.st_size == 0) return {};
  const auto size = static_cast<std::size_t>(status.st_size);
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) return {};
  // A partly filled last page counts: 5000 bytes on 4096-byte pages make two.
  std::vector<unsigned char> pages((size + page - 1) / page);
  Residency residency{0, pages.size()};
  if (mincore(map, size, pages.data()) == 0) {
    for (unsigned char flags : pages) residency.Resident += flags & 1;
  }
  munmap(map, size);
  return residency;
}

namespace {

// Calls `each` with a descriptor of every regular file in `folder`, open for reading.
template <class Each>
void ForEachFile(const std::string& folder, Each&& each) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    each(fd);
    close(fd);
  }
}

}  // namespace

std::uint64_t EvictFolder(const std::string& folder) {
  std::uint64_t left = 0;
  ForEachFile(folder, [&](int fd) {
    // Dirty pages are not dropped, so a freshly written corpus is written back first.
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    Residency residency = ResidentPages(fd);
    if (residency.Resident != 0) {
      // Only files that kept pages after the first request pay for the write-back.
      fdatasync(fd);
      posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      residency = ResidentPages(fd);
    }
    left += residency.Resident;
  });
  return left;
}

std::uint64_t MissingPages(const std::string& folder) {
  std::uint64_t missing = 0;
  ForEachFile(folder, [&](int fd) {
    const Residency residency = ResidentPages(fd);
    missing += residency.Pages - residency.Resident;
  });
  return missing;
}

void RecacheFolder(const std::string& folder) {
  // Reading pages that are still cached would leave them as they were.
  EvictFolder(folder);
  std::vector<char> buffer(128 << 10);
  ForEachFile(folder, [&](int fd) {
    while (read(fd, buffer.data(), buffer.size()) > 0) {
    }
  });
}

}  // namespace hizuke::bench
