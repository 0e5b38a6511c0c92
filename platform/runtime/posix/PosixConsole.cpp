// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "platform/runtime/Console.h"

namespace hizuke {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace hizuke
