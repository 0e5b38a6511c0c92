// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hizuke::bench {

// The least a program can do for the same job, in its two halves, each without a tag scan,
// a time lookup or read-ahead. Back, for every floor: list the folder again and rename each
// file back.
//
// A picture's companion (a file not named *.JPG) is renamed by every floor, never read.
//
// The floor: list the folder; for each file open it, fstat it, read it whole with one read()
// (more only when a read comes back short) into one buffer, and rename it to a dated name.
// The buffer is the run's own, as a program of its own would have it, and grows to the
// largest file so far, allocated once for each new size, never per file.
void RunFloorForward(const std::string& folder);

// The cache floor, a stricter one: every byte of every file read once, one file after the
// other, into one 256 KiB buffer that stays in the core's cache, no fstat, and each file
// renamed to a dated name. With UntilTheTag it also scans each piece for a time tag while the
// piece is in the cache, as far as the first one (a tag across two pieces is missed): the
// least that a tool which looks at every byte pays on top of it.
enum class FloorScan { Nothing, UntilTheTag };
void RunCacheFloorForward(const std::string& folder, FloorScan scan = FloorScan::Nothing);

void RunFloorBack(const std::string& folder);

}  // namespace hizuke::bench
