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
  const std::string suffix = ":" + std::to_string(inode) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(suffix) != std::string::npos) return true;
  }
  return false;
}

}  // namespace hizuke::test
