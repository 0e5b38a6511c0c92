// SPDX-License-Identifier: MIT
#include "bench/PageStates.h"

#include <stdexcept>

#include "bench/PageCache.h"

namespace hizuke::bench {
namespace {

// Ties each page state to its command-line word and its description, and brings a folder into a
// state before timing. Lookups in both directions scan one table, while the list of all states and
// the switch in PrepareState are separate, so a new state has to be added to all three.
struct Described {
  PageState State;
  const char* Name;
  const char* Description;
};

constexpr Described kStates[] = {
    {PageState::Copy, "copy", "warm, as a copy into the folder left them"},
    {PageState::ReadBack, "read-back", "warm, read back with read() (a viewer, jhead)"},
    {PageState::OwnColdRun, "own-cold-run", "warm, as hizuke's own cold run left them"},
    {PageState::Cold, "cold", "dropped before every run"},
};

const Described& Find(PageState state) {
  for (const Described& described : kStates) {
    if (described.State == state) return described;
  }
  // Reached only by a state that has no row in the table.
  throw std::logic_error("unknown page state");
}

}  // namespace

const std::vector<PageState>& AllPageStates() {
  static const std::vector<PageState> all = {PageState::Copy, PageState::ReadBack,
                                             PageState::OwnColdRun, PageState::Cold};
  return all;
}

const char* NameOf(PageState state) { return Find(state).Name; }
const char* DescriptionOf(PageState state) { return Find(state).Description; }

std::optional<PageState> PageStateNamed(const std::string& name) {
  for (const Described& described : kStates) {
    // `name` is a std::string, so this compares text, not pointers.
    if (name == described.Name) return described.State;
  }
  return std::nullopt;
}

void PrepareState(PageState state, const std::string& folder,
                  const std::function<void()>& ownColdRun) {
  switch (state) {
    case PageState::Copy:
    case PageState::Cold:
      return;
    case PageState::ReadBack:
      RecacheFolder(folder);
      return;
    case PageState::OwnColdRun:
      // Pages left behind would be served from the cache, and the run would not be a cold one;
      // hence the exception before ownColdRun is called.
      if (EvictFolder(folder) != 0) throw std::runtime_error("cannot drop the pages of " + folder);
      ownColdRun();
      return;
  }
}

}  // namespace hizuke::bench
