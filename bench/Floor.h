// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hizuke::bench {

// The least a program can do for the same job, in its two halves, each without a tag scan,
// a time lookup or read-ahead. Back, for every floor: list the folder again and rename each
// picture back. With Raws::Beside each picture is renamed with the RAW the corpus puts beside
// it (P0000001.ARW beside P0000001.JPG), that one first, by its name, never read: the least a
// program does that keeps each group together.
enum class Raws { None, Beside };

// The floor: list the folder; for each picture open it, fstat it, read it whole with one
// read() (more only when a read comes back short) into one buffer, and rename it to a dated
// name. The buffer is the run's own, as a program of its own would have it, and grows to the
// largest file so far, allocated once for each new size, never per file.
void RunFloorForward(const std::string& folder, Raws raws = Raws::None);

// The cache floor, a stricter one: every byte of every picture read once, one after the
// other, into one 256 KiB buffer that stays in the core's cache, no fstat, and each renamed
// to a dated name. With UntilTheTag it also scans each piece for a time tag while the piece
// is in the cache, as far as the first one (a tag across two pieces is missed): the least
// that a tool which looks at every byte pays on top of it.
enum class FloorScan { Nothing, UntilTheTag };
void RunCacheFloorForward(const std::string& folder, FloorScan scan = FloorScan::Nothing,
                          Raws raws = Raws::None);

void RunFloorBack(const std::string& folder, Raws raws = Raws::None);

}  // namespace hizuke::bench
