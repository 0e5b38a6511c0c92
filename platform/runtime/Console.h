// SPDX-License-Identifier: MIT
#pragma once

namespace hizuke {

// Whether standard error is a terminal, so that progress is shown only to a person watching.
// A link-time seam, as InPlatformCodePage is: each OS's run-time layer defines it in its main
// file (posix/PosixRunTime.cpp, win32/Win32RunTime.cpp).
bool StandardErrorIsTerminal();

}  // namespace hizuke
