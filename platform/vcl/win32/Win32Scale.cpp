// SPDX-License-Identifier: MIT
// The per-monitor density calls are looked up when first needed: Windows before 10 version
// 1607 has none of them, and a program that imported them would not start there.
#include "platform/vcl/win32/Win32Scale.h"

namespace hizuke {
namespace {

// The name must be an export of user32.dll. The result is null where this Windows lacks it, so a
// caller tests the pointer before using it.
template <typename Function>
Function* FromUser32(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleA("user32.dll"), name);
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(found));
}

using DpiForWindow = UINT WINAPI(HWND);
using AdjustForDpi = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
using MetricsForDpi = int WINAPI(int, UINT);

}  // namespace

Win32Scale ScaleOf(HWND window) {
  static DpiForWindow* const forWindow = FromUser32<DpiForWindow>("GetDpiForWindow");
  if (forWindow != nullptr) {
    const UINT dpi = forWindow(window);
    // A zero answer, as for an invalid window handle, falls through to the screen's density below.
    if (dpi != 0) return {static_cast<int>(dpi)};
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return {dpi > 0 ? dpi : DesignedDpi};
}

// The rectangle starts at the origin and its edges move outward, so left and top usually turn
// negative: edges of -8 and 208 around a client 200 wide give 216. The FALSE says the window has
// no menu bar.
SIZE FrameAround(SIZE client, DWORD style, DWORD exStyle, const Win32Scale& scale) {
  static AdjustForDpi* const adjust = FromUser32<AdjustForDpi>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, client.cx, client.cy};
  if (adjust != nullptr) {
    adjust(&frame, style, FALSE, exStyle, static_cast<UINT>(scale.Dpi));
  } else {
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return {frame.right - frame.left, frame.bottom - frame.top};
}

// The fallback can't take a density: it gives the metric at the system's own, whatever the scale
// says.
int MetricAt(int index, const Win32Scale& scale) {
  static MetricsForDpi* const metrics = FromUser32<MetricsForDpi>("GetSystemMetricsForDpi");
  return metrics != nullptr ? metrics(index, static_cast<UINT>(scale.Dpi))
                            : GetSystemMetrics(index);
}

}  // namespace hizuke
