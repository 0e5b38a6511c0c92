// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace hizuke::bench {

// Asks the kernel to drop the cached pages of every file in `folder` (not of the folder
// itself), writing back dirty ones first, and returns how many of the files' pages are still
// resident afterwards: 0 when the next read of each file has to go to the device.
std::uint64_t EvictFolder(const std::string& folder);

// Drops the pages of every file in `folder` and reads them back with read(). The kernel then
// caches them as a program that reads them with read() leaves them, in large folios where
// the file system has those.
// A page brought in by a fault in a mapping, or by POSIX_FADV_WILLNEED, is cached alone, and
// mapping such pages costs as much as copying them: without this, a warm round would time
// whatever the last program to read the files left behind.
void RecacheFolder(const std::string& folder);

// How many pages of the files in `folder` are not in the page cache: 0 when a warm round
// found them all there, as it should.
std::uint64_t MissingPages(const std::string& folder);

// How many of the file's pages are resident, and how many it has.
struct Residency {
  std::uint64_t Resident = 0;
  std::uint64_t Pages = 0;
};
Residency ResidentPages(int fd);

}  // namespace hizuke::bench
