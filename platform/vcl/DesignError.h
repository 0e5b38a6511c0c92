// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime/Exceptions.h"

namespace hizuke {

// A designed layout that the window cannot be built from: a setting, control or handler it
// does not know. A fault of the program, never of the user's files.
class EDesignError : public Exception {
  using Exception::Exception;
};

}  // namespace hizuke
