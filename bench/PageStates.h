// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hizuke::bench {

// How the corpus's pages came into the page cache, as a user's folder meets hizuke. The
// kernel keeps pages in folios whose size depends on what brought them in (large ones for a
// write or a read(), one page each for a fault in a mapping or POSIX_FADV_WILLNEED), and
// what reading them costs depends on that; so every state is timed.
enum class PageState {
  Copy,        // warm, as writing the files (a copy into the folder) left them
  ReadBack,    // warm, dropped and read back with read(), as a viewer or jhead leaves them
  OwnColdRun,  // warm, as hizuke-cli's own run on the folder, cold, left them
  Cold,        // dropped before every timed run
};

const std::vector<PageState>& AllPageStates();
// The word for the state on the command line and in the machine-readable line.
const char* NameOf(PageState state);
// What the state is, in a few words for a person.
const char* DescriptionOf(PageState state);
std::optional<PageState> PageStateNamed(const std::string& name);
inline bool IsWarm(PageState state) { return state != PageState::Cold; }

// Puts the pages of `folder`'s files into `state` (a corpus just written is in Copy already):
// drops them, then reads them back with read() or has `ownColdRun` read them. Cold needs
// nothing before its rounds: every run drops them first.
void PrepareState(PageState state, const std::string& folder,
                  const std::function<void()>& ownColdRun);

}  // namespace hizuke::bench
