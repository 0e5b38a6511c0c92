// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include "platform/vcl/Form.h"
#include "platform/vcl/FormWindow.h"

namespace hizuke {

// The Win32 window behind a form, and the control behind a designed control.
HWND Win32WindowOf(const TForm& form);
HWND Win32HandleOf(const TControl& control);

// The application's own window, which owns every form and stands for the program on the
// taskbar with the application's title; none before the application is initialised.
HWND Win32ApplicationWindow();

// The first identifier of the designed controls; they follow in the design's order.
inline constexpr int FirstControlId = 100;

}  // namespace hizuke
