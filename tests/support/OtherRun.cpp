// SPDX-License-Identifier: MIT
#include "tests/support/OtherRun.h"

#include "platform/runtime/Paths.h"

namespace hizuke::test {

// Returns only once Hold has tried for the lock, so Holds() can read holds_ without the mutex: it
// is written once, before started_ is seen.
OtherRun::OtherRun(const std::string& folder)
    : end_(std::chrono::steady_clock::now() + std::chrono::seconds(15)) {
  holder_ = std::thread([this, folder] { Hold(folder); });
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return started_; });
}

OtherRun::~OtherRun() {
  // An end of "now" wakes Hold at once; the join must follow, as destroying a joinable std::thread
  // terminates the process.
  EndIn(std::chrono::milliseconds(0));
  holder_.join();
}

void OtherRun::EndIn(std::chrono::milliseconds delay) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    end_ = std::chrono::steady_clock::now() + delay;
  }
  changed_.notify_all();
}

void OtherRun::Hold(const std::string& folder) {
  RunTime& system = RunTime::Default();
  std::unique_ptr<Folder> held = system.OpenFolder(MakeRunFolder(folder, system)).Take();
  std::unique_lock<std::mutex> lock(mutex_);
  holds_ = held != nullptr && held->TryLockForRun();
  started_ = true;
  changed_.notify_all();
  while (std::chrono::steady_clock::now() < end_) changed_.wait_until(lock, end_);
  // Let go here, on the thread that took the lock.
  held.reset();
}

}  // namespace hizuke::test
