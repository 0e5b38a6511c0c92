// SPDX-License-Identifier: MIT
#pragma once

// How an OS layer turns its error codes into refusals (Refusal.h): each OS has a table, a row
// for each refusal with the codes that mean it, and every table is read the same way.

#include <array>
#include <cstddef>

#include "platform/runtime/Refusal.h"

namespace hizuke {

// One refusal and the OS's codes for it. 0, which is no error on any OS, fills the
// row's unused places.
template <class Code>
struct TRefusalCodes {
  Refusal Why;
  std::array<Code, 5> Codes;
};

// The refusal the table gives `error`; Other for a code that is in no row.
template <class Code, std::size_t Rows>
Refusal RefusalFor(const TRefusalCodes<Code> (&table)[Rows], Code error) {
  for (const TRefusalCodes<Code>& row : table) {
    for (const Code code : row.Codes) {
      if (code != 0 && code == error) return row.Why;
    }
  }
  return Refusal::Other;
}

}  // namespace hizuke
