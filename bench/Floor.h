// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hizuke::bench {

// The least any tool can do for the same job, in its two halves. Forward: list the folder,
// read every byte of every file once, one file after the other, into one reused cache-sized buffer,
// and rename each file to a dated name. Back: list again and rename each back. No tag scan, no time
// lookup, no allocation per file, no read-ahead.
// With UntilTheTag, the floor also scans what it reads for a time tag, piece by piece while
// the piece is in the cache, as far as the first one (a tag across two pieces is missed):
// the least that a tool which looks at every byte pays on top of the floor.
enum class FloorScan { Nothing, UntilTheTag };
void RunFloorForward(const std::string& folder, FloorScan scan = FloorScan::Nothing);
void RunFloorBack(const std::string& folder);

}  // namespace hizuke::bench
