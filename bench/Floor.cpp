// SPDX-License-Identifier: MIT
#include "bench/Floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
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

// Small enough to stay in the core's cache: a buffer larger than the cache (it was 16 MiB)
// made every copy miss and the floor slower than hizuke's own reads. Aligned to a cache line:
// where the C library put it, 16 bytes past a page boundary, the kernel's copy ran at two
// thirds of its speed on AMD Zen.
alignas(64) char buffer[256 << 10];

std::size_t tagsSeen = 0;  // keeps the scan from being optimised away

void ReadEveryByte(const std::string& path, FloorScan scan) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  bool found = false;
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    if (scan == FloorScan::UntilTheTag && !found) {
      found =
          hizuke::FindTimeTag({buffer, static_cast<std::size_t>(got)}) != std::string_view::npos;
    }
  }
  tagsSeen += found;
  close(fd);
}

void Rename(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    throw std::runtime_error("cannot rename " + from);
  }
}

}  // namespace

void RunFloorForward(const std::string& folder, FloorScan scan) {
  const std::string prefix = folder + "/";
  for (const std::string& name : List(folder)) {
    ReadEveryByte(prefix + name, scan);
    Rename(prefix + name, prefix + "2020-01-01 00;00_" + name);
  }
}

void RunFloorBack(const std::string& folder) {
  const std::string prefix = folder + "/";
  for (const std::string& name : List(folder)) Rename(prefix + name, prefix + name.substr(17));
}

}  // namespace hizuke::bench
