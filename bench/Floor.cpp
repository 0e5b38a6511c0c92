// SPDX-License-Identifier: MIT
#include "bench/Floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/TimeTag.h"

namespace hizuke::bench {
namespace {

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) throw std::runtime_error("cannot list " + folder);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

void Rename(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    throw std::runtime_error("cannot rename " + from);
  }
}

int OpenForReading(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  return fd;
}

// One run's buffer, grown to the largest file so far. Mapped afresh for each run and each new
// size, so that every run pays for its pages as a program of its own does (memory the C
// library kept from an earlier run would have been cheaper), and page-aligned, so aligned
// to a cache line.
class GrowingBuffer {
 public:
  GrowingBuffer() = default;
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;
  ~GrowingBuffer() { Release(); }

  char* Room(std::size_t size) {
    if (size > capacity_) {
      Release();
      void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (data == MAP_FAILED) throw std::runtime_error("out of memory");
      data_ = static_cast<char*>(data);
      capacity_ = size;
    }
    return data_;
  }

 private:
  void Release() {
    if (data_ != nullptr) munmap(data_, capacity_);
    data_ = nullptr;
    capacity_ = 0;
  }
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
};

void ReadWhole(const std::string& path, GrowingBuffer& buffer) {
  const int fd = OpenForReading(path);
  struct stat status;
  if (fstat(fd, &status) != 0) {
    close(fd);
    throw std::runtime_error("cannot stat " + path);
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  char* const into = buffer.Room(size);
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = read(fd, into + done, size - done);
    if (got <= 0) {
      close(fd);
      throw std::runtime_error("cannot read " + path);
    }
    done += static_cast<std::size_t>(got);
  }
  close(fd);
}

// Small enough to stay in the core's cache: a buffer larger than the cache (it was 16 MiB)
// made every copy miss and the cache floor slower than hizuke's own reads. Aligned to a cache
// line: where the C library put it, 16 bytes past a page boundary, the kernel's copy ran at
// two thirds of its speed on AMD Zen.
alignas(64) char cacheBuffer[256 << 10];

std::size_t tagsSeen = 0;  // keeps the scan from being optimised away

void ReadEveryByte(const std::string& path, FloorScan scan) {
  const int fd = OpenForReading(path);
  bool found = false;
  for (ssize_t got; (got = read(fd, cacheBuffer, sizeof cacheBuffer)) > 0;) {
    if (scan == FloorScan::UntilTheTag && !found) {
      found = hizuke::FindTimeTag({cacheBuffer, static_cast<std::size_t>(got)}) !=
              std::string_view::npos;
    }
  }
  tagsSeen += found;
  close(fd);
}

// Both corpora's pictures: the default one's "P0000001.JPG", the camera one's "c0000001.jpg".
bool IsPicture(std::string_view name) { return name.ends_with(".JPG") || name.ends_with(".jpg"); }

// The RAW the corpus puts beside a picture: its stem, ".ARW".
std::string RawOf(const std::string& picture) {
  return picture.substr(0, picture.size() - 4) + ".ARW";
}

// Every picture read and renamed, as one group with its RAW when `raws` says there is one:
// the RAW first, by the name it has beside its picture, never read, as the least a program
// does that keeps the two together.
template <class ReadFile>
void DateEvery(const std::string& folder, Raws raws, ReadFile&& readFile) {
  const std::string prefix = folder + "/";
  const std::string dated = prefix + "2020-01-01 00;00_";
  std::size_t datedCount = 0;
  for (const std::string& name : List(folder)) {
    if (!IsPicture(name)) continue;
    readFile(prefix + name);
    if (raws == Raws::Beside) Rename(prefix + RawOf(name), dated + RawOf(name));
    Rename(prefix + name, dated + name);
    ++datedCount;
  }
  // A floor that finds nothing to do times nothing, and every ratio over it is meaningless.
  if (datedCount == 0) throw std::runtime_error("the floor found no picture in " + folder);
}

}  // namespace

void RunFloorForward(const std::string& folder, Raws raws) {
  GrowingBuffer buffer;
  DateEvery(folder, raws, [&](const std::string& path) { ReadWhole(path, buffer); });
}

void RunCacheFloorForward(const std::string& folder, FloorScan scan, Raws raws) {
  DateEvery(folder, raws, [&](const std::string& path) { ReadEveryByte(path, scan); });
}

void RunFloorBack(const std::string& folder, Raws raws) {
  const std::string prefix = folder + "/";
  for (const std::string& name : List(folder)) {
    if (!IsPicture(name)) continue;
    const std::string picture = name.substr(17);
    if (raws == Raws::Beside)
      Rename(prefix + name.substr(0, 17) + RawOf(picture), prefix + RawOf(picture));
    Rename(prefix + name, prefix + picture);
  }
}

}  // namespace hizuke::bench
