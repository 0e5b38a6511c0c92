// SPDX-License-Identifier: MIT
#include "platform/vcl/win32/Win32ProgressBar.h"

#include <commctrl.h>

#include "platform/vcl/DesignError.h"

namespace hizuke {

Win32ProgressBar::Win32ProgressBar(HWND owner, const Win32Scale& scale)
    : owner_(owner),
      scale_(scale),
      handle_(CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, owner,
                              nullptr, GetModuleHandleA(nullptr), nullptr)) {
  if (handle_ == nullptr) throw EDesignError("no progress bar control");
  ShowRange(Min(), Max());
  ShowPosition(Position());
}

Win32ProgressBar::~Win32ProgressBar() { DestroyWindow(handle_); }

void Win32ProgressBar::ShowRange(int min, int max) {
  SendMessageA(handle_, PBM_SETRANGE32, static_cast<WPARAM>(min), max);
}

void Win32ProgressBar::ShowPosition(int position) {
  SendMessageA(handle_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  UpdateWindow(handle_);
}

// Along the bottom of the owner's client area, over its full width, as high as the
// system's scroll-bar metric at the window's density.
void Win32ProgressBar::ShowAlign(TAlign align) {
  if (align != TAlign::alBottom) return;
  RECT client{};
  GetClientRect(owner_, &client);
  const int height = MetricAt(SM_CYVSCROLL, scale_);
  SetWindowPos(handle_, HWND_TOP, 0, client.bottom - height, client.right, height, SWP_NOACTIVATE);
  UpdateWindow(handle_);
}

int Win32ProgressBar::WidthInPixels() const {
  RECT bar{};
  GetClientRect(handle_, &bar);
  return bar.right;
}

}  // namespace hizuke
