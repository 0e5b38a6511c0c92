// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hizuke::bench {

// The least any tool can do for the same job, in its two halves. Forward: list the folder,
// read every byte of every file once, one file after the other, into one reused cache-sized buffer,
// and rename each file to a dated name. Back: list again and rename each back. No tag scan, no time
// lookup, no allocation per file, no read-ahead.
void RunFloorForward(const std::string& folder);
void RunFloorBack(const std::string& folder);

}  // namespace hizuke::bench
