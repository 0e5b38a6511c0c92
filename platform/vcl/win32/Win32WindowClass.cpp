// SPDX-License-Identifier: MIT
#include "platform/vcl/win32/Win32WindowClass.h"

namespace hizuke {

// Asks Windows for the class by name in this program's module before it registers one, so a later
// call with another procedure or icon returns true and changes nothing.
bool RegisterWindowClass(const char* name, WNDPROC procedure, HICON icon) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  WNDCLASSEXA registered = windowClass;
  if (GetClassInfoExA(windowClass.hInstance, name, &registered)) return true;
  windowClass.lpfnWndProc = procedure;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // Windows takes a system colour here as its index plus one, since index 0 would read as no
  // brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.hIcon = icon;
  windowClass.lpszClassName = name;
  return RegisterClassExA(&windowClass) != 0;
}

}  // namespace hizuke
