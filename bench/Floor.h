// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hizuke::bench {

// The least any tool can do for the same job: list the folder, read every byte of every file
// once into one reused buffer, rename each file to a dated name, then list again and rename
// each back. No tag scan, no time lookup, no allocation per file.
void RunFloor(const std::string& folder);

}  // namespace hizuke::bench
