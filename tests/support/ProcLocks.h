// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace hizuke::test {

// Whether some process waits for a lock on the inode, as /proc/locks tells ("-> FLOCK ..."
// lines name the waiters, with the inode after the device).
inline bool SomeoneWaitsForTheLockOn(ino_t inode) {
  std::ifstream locks("/proc/locks");
  // Built piece by piece: GCC 12 at -O2 and above takes ":" + std::to_string(...) for an
  // overlapping copy (a false -Wrestrict).
  std::string suffix(1, ':');
  suffix += std::to_string(inode);
  suffix += ' ';
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(suffix) != std::string::npos) return true;
  }
  return false;
}

}  // namespace hizuke::test
