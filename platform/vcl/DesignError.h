// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime/Exceptions.h"

namespace hizuke {

// A designed layout that the window cannot be built from: a control class or setting it does
// not know, or an event or handler bound to an object of another class (an event or handler
// the class does not have, or a setting no control knows, does not even build). A fault of
// the program, never of the user's files.
class EDesignError : public Exception {
  using Exception::Exception;
};

}  // namespace hizuke
