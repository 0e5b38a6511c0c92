// SPDX-License-Identifier: MIT
#pragma once

// How an OS layer turns its error codes into the refusal words of RunTime.h: each OS has a
// table, a row for each word with the codes that mean it, and every table is read the same
// way.

#include <array>
#include <cstddef>

#include "platform/runtime/RunTime.h"

namespace hizuke {

// One refusal word and the OS's codes for it. 0, which is no error on any OS, fills the
// row's unused places.
template <class Code>
struct TRefusalCodes {
  const char* Reason;
  std::array<Code, 5> Codes;
};

// The word the table gives `error`; OtherRefusalReason for a code that is in no row.
template <class Code, std::size_t Rows>
const char* RefusalFor(const TRefusalCodes<Code> (&table)[Rows], Code error) {
  for (const TRefusalCodes<Code>& row : table) {
    for (const Code code : row.Codes) {
      if (code != 0 && code == error) return row.Reason;
    }
  }
  return OtherRefusalReason;
}

}  // namespace hizuke
