// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/win32/Win32Scale.h"

namespace hizuke {

// The progress bar over the common controls' PROGRESS_CLASS, drawn at once when it moves:
// the run that steps it handles no messages.
class Win32ProgressBar : public TProgressBar {
 public:
  Win32ProgressBar(HWND owner, const Win32Scale& scale);
  ~Win32ProgressBar() override;
  HWND Handle() const { return handle_; }

 protected:
  void ShowRange(int min, int max) override;
  void ShowPosition(int position) override;
  void ShowAlign(TAlign align) override;
  int WidthInPixels() const override;

 private:
  HWND owner_;
  Win32Scale scale_;
  HWND handle_;
};

}  // namespace hizuke
