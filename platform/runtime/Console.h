// SPDX-License-Identifier: MIT
#pragma once

namespace hizuke {

// Whether standard error is a terminal, so that progress is shown only to a person watching.
bool StandardErrorIsTerminal();

}  // namespace hizuke
