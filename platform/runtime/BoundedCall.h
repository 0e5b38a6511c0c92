// SPDX-License-Identifier: MIT
#pragma once

// A call that may wait on a volume, made with a bound on how long its caller waits for it.
// A look into a volume that does not answer (a share whose server has gone, a FUSE daemon
// that is stopped) can be neither interrupted nor cancelled from outside: the call is made
// on a thread of its own, and when it has not answered in time its caller goes on without
// it. The thread is left to end when the call returns, or with the process, whose end it
// does not hold up; it then only drops its result. So the call must own, or take by value,
// whatever it uses, and reach nothing that may go before the process does.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace hizuke {

// Runs each job on a thread that is idle, or on a new one when none is. A thread whose job
// has returned waits for the next: most calls answer at once, and handing one to a waiting
// thread costs far less than starting a thread. A thread left waiting on a volume is simply
// handed nothing more.
void RunOnIdleThread(std::function<void()> job);

// What `call` gives, or nothing when it has not answered within `bound`. What it raises is
// raised here.
template <typename Result>
std::optional<Result> CallWithin(std::chrono::milliseconds bound, std::function<Result()> call) {
  struct Answer {
    std::mutex Mutex;
    std::condition_variable Given;
    bool Done = false;
    std::optional<Result> Value;
    std::exception_ptr Error;
  };
  // Shared with the thread, which may outlive this call.
  const auto answer = std::make_shared<Answer>();
  RunOnIdleThread([answer, call = std::move(call)] {
    std::optional<Result> value;
    std::exception_ptr error;
    try {
      value.emplace(call());
    } catch (...) {
      error = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(answer->Mutex);
    answer->Value = std::move(value);
    answer->Error = error;
    answer->Done = true;
    answer->Given.notify_all();
  });
  std::unique_lock<std::mutex> lock(answer->Mutex);
  if (!answer->Given.wait_for(lock, bound, [&] { return answer->Done; })) return std::nullopt;
  if (answer->Error) std::rethrow_exception(answer->Error);
  return std::move(answer->Value);
}

}  // namespace hizuke
