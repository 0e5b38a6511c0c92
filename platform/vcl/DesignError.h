// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime/Exceptions.h"

namespace hizuke {

// A designed layout that the window cannot be built from: a control class, setting or event
// it does not know, or a handler of another form's class (a handler the form's class does not
// have, or a setting no control knows, does not even build). A fault of the program, never
// of the user's files.
class EDesignError : public Exception {
  using Exception::Exception;
};

}  // namespace hizuke
