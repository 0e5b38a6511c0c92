// SPDX-License-Identifier: MIT
#include "platform/runtime/BoundedCall.h"

#include <deque>
#include <thread>

namespace hizuke {
namespace {

// The threads' meeting place. Made once and never destroyed: its threads wait on it, or may
// still come back to it, while the process ends.
struct IdleThreads {
  std::mutex Mutex;
  std::condition_variable Work;
  std::deque<std::function<void()>> Jobs;
  int Idle = 0;  // threads waiting for a job that no job has been counted against yet
};

IdleThreads& Shared() {
  static IdleThreads* const shared = new IdleThreads;
  return *shared;
}

void Serve(std::function<void()> job) {
  IdleThreads& threads = Shared();
  for (;;) {
    job();
    job = nullptr;
    std::unique_lock<std::mutex> lock(threads.Mutex);
    ++threads.Idle;
    threads.Work.wait(lock, [&] { return !threads.Jobs.empty(); });
    job = std::move(threads.Jobs.front());
    threads.Jobs.pop_front();
  }
}

}  // namespace

void RunOnIdleThread(std::function<void()> job) {
  IdleThreads& threads = Shared();
  {
    const std::lock_guard<std::mutex> lock(threads.Mutex);
    if (threads.Idle > 0) {
      --threads.Idle;
      threads.Jobs.push_back(std::move(job));
      threads.Work.notify_one();
      return;
    }
  }
  std::thread(Serve, std::move(job)).detach();
}

}  // namespace hizuke
