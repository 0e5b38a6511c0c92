// SPDX-License-Identifier: MIT
// Linked into the test programs whose tests run read loops: each test must end within
// kSeconds, or the program says which test ran on and ends, failing. A loop that spins (a
// read that gives nothing taken for progress) then fails in seconds, not at ctest's time-out
// minutes later with no word of where it stuck.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace hizuke::test {
namespace {

constexpr std::chrono::seconds kSeconds{20};

class Watchdog final : public testing::EmptyTestEventListener {
 public:
  Watchdog() {
    std::thread([this] { Watch(); }).detach();
  }

  void OnTestStart(const testing::TestInfo& test) override {
    const std::lock_guard<std::mutex> guard(lock_);
    running_ = std::string(test.test_suite_name()) + "." + test.name();
    deadline_ = std::chrono::steady_clock::now() + kSeconds;
    changed_.notify_one();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    const std::lock_guard<std::mutex> guard(lock_);
    running_.clear();
    changed_.notify_one();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      if (running_.empty()) {
        changed_.wait(guard);
      } else if (changed_.wait_until(guard, deadline_) == std::cv_status::timeout &&
                 !running_.empty() && std::chrono::steady_clock::now() >= deadline_) {
        std::fprintf(stderr, "watchdog: %s ran past %lld s\n", running_.c_str(),
                     static_cast<long long>(kSeconds.count()));
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::string running_;
  std::chrono::steady_clock::time_point deadline_;
};

// GoogleTest owns the listener; the watching thread outlives main's return harmlessly, as
// the listener is never destroyed before the process ends.
const bool kWatching = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return true;
}();

}  // namespace
}  // namespace hizuke::test
