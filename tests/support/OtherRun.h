// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/RunTime.h"

namespace hizuke::test {

// A folder's run lock, held as another run (another window, the command line) holds it, by a
// thread of its own (the Windows lock, a named mutex, belongs to the thread that takes it),
// for at most 15 seconds: a click that blocked on it, instead of waiting in its box, fails
// the test rather than hanging it.
class OtherRun {
 public:
  explicit OtherRun(const std::string& folder);
  ~OtherRun();
  OtherRun(const OtherRun&) = delete;
  OtherRun& operator=(const OtherRun&) = delete;
  // Whether the lock was had.
  bool Holds() const { return holds_; }
  // The other run ends after that long.
  void EndIn(std::chrono::milliseconds delay);

 private:
  void Hold(const std::string& folder);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::chrono::steady_clock::time_point end_;
  bool started_ = false;
  bool holds_ = false;
  std::thread holder_;
};

}  // namespace hizuke::test
