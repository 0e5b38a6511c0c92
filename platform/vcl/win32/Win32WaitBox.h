// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <vector>

#include "platform/vcl/WaitBox.h"
#include "platform/vcl/win32/Win32Scale.h"

namespace hizuke {

// The wait box over Win32: a popup window owned by the form, which stays enabled so that it
// paints and its close box works, and a message loop of its own that drops the rest of the
// form's input while the box is up.
class Win32WaitBox : public TWaitBox {
 public:
  // The class name of the box's window, for whoever looks for it.
  static constexpr char WindowClass[] = "HizukeWaitBox";

  Win32WaitBox(TForm& owner, HWND form, HFONT font, const Win32Scale& scale);
  ~Win32WaitBox() override;

 protected:
  void ShowBox(const std::string& text, const std::string& detail) override;
  void HandleEventsUntilFinished() override;
  void StopHandlingEvents() override {}
  void HideBox() override;

 private:
  static LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void MakeChildren(const std::string& text, const std::string& detail);
  // True when the message is the user's input to the form that the wait does not let
  // through; Escape and the shortcut of a control that still works are acted on here.
  bool Dropped(const MSG& message);
  bool PressShortcut(WPARAM character);
  bool IsStillUsable(HWND window) const;

  HWND form_;
  HFONT font_;
  Win32Scale scale_;
  HWND box_ = nullptr;
  HWND focus_ = nullptr;
  std::vector<HWND> usable_;
};

}  // namespace hizuke
