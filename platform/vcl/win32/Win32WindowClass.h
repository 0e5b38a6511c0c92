// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

namespace hizuke {

// Registers this program's window class `name`, whose windows run `procedure`, with the arrow
// cursor, the dialog background and `icon` (none: the system's): once, as a class already
// registered is left as it is. Whether the class is there.
bool RegisterWindowClass(const char* name, WNDPROC procedure, HICON icon = nullptr);

}  // namespace hizuke
