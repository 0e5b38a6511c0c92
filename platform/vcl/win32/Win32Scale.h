// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include "platform/vcl/Design.h"

namespace hizuke {

// The density the layout is designed at, in pixels per inch.
inline constexpr int DesignedDpi = 96;

// The designed layout's pixels on a display of `Dpi` pixels per inch, rounded as MulDiv
// rounds (half away from zero), as a scaled form lays itself out.
struct Win32Scale {
  int Dpi = DesignedDpi;
  int operator()(int designed) const { return MulDiv(designed, Dpi, DesignedDpi); }
  // Each edge is scaled on its own, so that edges that meet in the design meet on the screen.
  RECT Edges(const TRect& bounds) const {
    return {(*this)(bounds.Left), (*this)(bounds.Top), (*this)(bounds.Left + bounds.Width),
            (*this)(bounds.Top + bounds.Height)};
  }
  bool operator==(const Win32Scale&) const = default;
};

// The density the window is drawn at: its monitor's where Windows tells each window its own
// (10 version 1607 and later), else the system's.
Win32Scale ScaleOf(HWND window);
// The frame's size around a client area of that size, as Windows draws it at that density.
SIZE FrameAround(SIZE client, DWORD style, DWORD exStyle, const Win32Scale& scale);
// A system metric (SM_CYVSCROLL, ...) at that density.
int MetricAt(int index, const Win32Scale& scale);

}  // namespace hizuke
