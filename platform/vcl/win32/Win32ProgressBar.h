// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include "platform/vcl/ProgressBar.h"

namespace hizuke {

// The progress bar over the common controls' PROGRESS_CLASS, drawn at once when it moves:
// the run that steps it handles no messages.
class Win32ProgressBar : public TProgressBar {
 public:
  explicit Win32ProgressBar(HWND owner);
  ~Win32ProgressBar() override;
  HWND Handle() const { return handle_; }

 protected:
  void ShowRange(int min, int max) override;
  void ShowPosition(int position) override;
  void ShowAlign(TAlign align) override;
  int WidthInPixels() const override;

 private:
  HWND owner_;
  HWND handle_;
};

}  // namespace hizuke
