// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "platform/runtime/Console.h"

namespace hizuke {

// Leaves out argv[0]; argc must be at least 1, or the range would run backwards.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace hizuke
