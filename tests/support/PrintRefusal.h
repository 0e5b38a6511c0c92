// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <ostream>

#include "platform/runtime/Refusal.h"

namespace hizuke {

// A refusal as a test shows it in a failure: its words.
inline void PrintTo(Refusal refusal, std::ostream* out) { *out << RefusalText(refusal); }

// What a rename's outcome says, after a failed check: the refusal's words, or "renamed".
inline std::ostream& operator<<(std::ostream& out, const std::optional<Refusal>& refused) {
  return out << (refused ? RefusalText(*refused) : "renamed");
}

}  // namespace hizuke
