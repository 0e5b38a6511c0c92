// SPDX-License-Identifier: MIT
#include "platform/runtime/posix/PosixMapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace hizuke::posix {
namespace {

// The guarded ranges, in a fixed table that the signal handler can read without locking or
// allocating. A run holds one mapping at a time; the room is for callers that hold several.
struct Guard {
  std::atomic<bool> Claimed{false};
  std::atomic<std::uintptr_t> Begin{0};  // 0 while the range is not guarded
  std::atomic<std::size_t> Size{0};
  std::atomic<bool> Torn{false};
};
std::array<Guard, 16> guards;

struct sigaction previousAction;
std::uintptr_t pageSize = 4096;

// Puts a page of zeros where the file's page could not be had, so that the touch that
// faulted succeeds when the handler returns. A system call, safe in a signal handler.
bool ReplaceWithZeros(std::uintptr_t at) {
  void* const page = reinterpret_cast<void*>(at & ~(pageSize - 1));
  return mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == page;
}

// A fault in no guarded range is none of ours: it goes where it would have gone without us.
void PassOn(int signal, siginfo_t* info, void* context) {
  if ((previousAction.sa_flags & SA_SIGINFO) != 0) {
    previousAction.sa_sigaction(signal, info, context);
  } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
  } else {
    // Returning faults again, and the kernel's own action ends the program as before.
    sigaction(SIGBUS, &previousAction, nullptr);
  }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Guard& guard : guards) {
    const std::uintptr_t begin = guard.Begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at - begin >= guard.Size.load(std::memory_order_relaxed)) {
      continue;
    }
    if (ReplaceWithZeros(at)) {
      guard.Torn.store(true, std::memory_order_relaxed);
      return;
    }
    break;
  }
  PassOn(signal, info, context);
}

bool InstallHandler() {
  pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGBUS, &action, &previousAction) == 0;
}

bool HandlerInstalled() {
  static const bool installed = InstallHandler();
  return installed;
}

Guard* ClaimGuard() {
  for (Guard& guard : guards) {
    bool unclaimed = false;
    if (guard.Claimed.compare_exchange_strong(unclaimed, true)) return &guard;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<GuardedMapping> GuardedMapping::Map(int fd, std::size_t size) {
  if (!HandlerInstalled()) return nullptr;
  Guard* const guard = ClaimGuard();
  if (guard == nullptr) return nullptr;
  void* const at = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (at == MAP_FAILED) {
    guard->Claimed.store(false);
    return nullptr;
  }
  guard->Size.store(size, std::memory_order_relaxed);
  guard->Torn.store(false, std::memory_order_relaxed);
  guard->Begin.store(reinterpret_cast<std::uintptr_t>(at), std::memory_order_release);
  const auto slot = static_cast<std::size_t>(guard - guards.data());
  return std::unique_ptr<GuardedMapping>(new GuardedMapping(static_cast<char*>(at), size, slot));
}

GuardedMapping::~GuardedMapping() {
  Guard& guard = guards[slot_];
  // Unguarded before it is unmapped, so that a fault at these addresses once something else
  // is mapped there is never taken for ours.
  guard.Begin.store(0, std::memory_order_release);
  munmap(const_cast<char*>(begin_), size_);
  guard.Claimed.store(false);
}

bool GuardedMapping::StayedReadable() const {
  return !guards[slot_].Torn.load(std::memory_order_relaxed);
}

}  // namespace hizuke::posix
