// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/Opened.h"
#include "tests/support/ProcLocks.h"

namespace hizuke::test {

// Runs `run` on a thread of its own while this process holds the run lock on `folder`; once
// another process waits for that lock (within a minute), calls `meanwhile`, lets the lock go
// and waits for `run` to end. Whether a process waited.
inline bool RunWhileFolderIsHeld(
    const std::string& folder, const std::function<void()>& run,
    const std::function<void()>& meanwhile = [] {}) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return false;
  auto held = Opened(folder);
  if (held == nullptr || !held->TryLockForRun()) return false;
  std::thread other(run);
  bool waited = false;
  for (int i = 0; i < 6000 && !(waited = SomeoneWaitsForTheLockOn(status.st_ino)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (waited) meanwhile();
  held.reset();
  other.join();
  return waited;
}

}  // namespace hizuke::test
