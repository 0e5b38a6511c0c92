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

// What the watching thread looks at. Made once and never destroyed: the thread waits on it
// until the process ends, past GoogleTest's teardown and the static destructors.
struct Watched {
  std::mutex Lock;
  std::condition_variable Changed;
  std::string Running;  // the test running now; empty between tests
  std::chrono::steady_clock::time_point Deadline;
};

[[noreturn]] void Watch(Watched& watched) {
  std::unique_lock<std::mutex> guard(watched.Lock);
  for (;;) {
    if (watched.Running.empty()) {
      watched.Changed.wait(guard);
    } else if (watched.Changed.wait_until(guard, watched.Deadline) == std::cv_status::timeout &&
               !watched.Running.empty() && std::chrono::steady_clock::now() >= watched.Deadline) {
      std::fprintf(stderr, "watchdog: %s ran past %lld s\n", watched.Running.c_str(),
                   static_cast<long long>(kSeconds.count()));
      std::fflush(stderr);
      std::_Exit(1);
    }
  }
}

// Tells the watching thread of each test's start and end; GoogleTest owns it.
class Watchdog final : public testing::EmptyTestEventListener {
 public:
  Watchdog() : watched_(*new Watched) { std::thread(Watch, std::ref(watched_)).detach(); }

  void OnTestStart(const testing::TestInfo& test) override {
    const std::lock_guard<std::mutex> guard(watched_.Lock);
    watched_.Running = std::string(test.test_suite_name()) + "." + test.name();
    watched_.Deadline = std::chrono::steady_clock::now() + kSeconds;
    watched_.Changed.notify_one();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    const std::lock_guard<std::mutex> guard(watched_.Lock);
    watched_.Running.clear();
    watched_.Changed.notify_one();
  }

 private:
  Watched& watched_;
};

const bool kWatching = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return true;
}();

}  // namespace
}  // namespace hizuke::test
