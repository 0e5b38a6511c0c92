// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/vcl/Form.h"
#include "platform/vcl/FormWindow.h"
#include "platform/vcl/win32/Win32Scale.h"

namespace hizuke {

class Win32Control;

// A form's window over Win32: a fixed dialog-style frame, no minimise or maximise box, the
// designed controls as its children, and their notifications passed on to them. It is a
// scaled form: the design's pixels are at 96 per inch, and every place, size and font height
// is multiplied by the display's density over 96, when the window is made and whenever it
// moves to a monitor of another density.
class Win32FormWindow : public TFormWindow {
 public:
  explicit Win32FormWindow(TForm& form);
  ~Win32FormWindow() override;

  void ApplyDesign(const TFormDesign& design) override;
  TControl& CreateControl(const TFormDesign& design, const TControlDesign& control) override;
  void SetTabOrder(const std::vector<TControl*>& controls) override;
  std::unique_ptr<TProgressBar> CreateProgressBar() override;

  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void ShowForm() override;
  void CloseForm() override;

  HWND Handle() const { return handle_; }
  const Win32Scale& Scale() const { return scale_; }

 private:
  // What the design gives a control's place and font, kept to lay it out again.
  struct Designed {
    TRect Bounds;
    TFontDesign Font;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  Win32Control* ControlWithId(int id) const;
  Win32Control& ControlAt(std::size_t index) const;
  void CentreOnScreen();
  // The window's frame around the designed client area at the current scale, and the frame
  // put there with its top-left corner where given.
  SIZE FrameSize() const;
  void PlaceFrame(POINT topLeft);
  void ChangeScale(const Win32Scale& scale);

  TForm& form_;
  HWND handle_ = nullptr;
  Win32Scale scale_;
  Designed formDesign_;
  std::vector<Designed> designed_;
  // The window's font first, then one for each control, made at the current scale.
  std::vector<HFONT> fonts_;
  std::vector<std::unique_ptr<TControl>> controls_;
  bool centreWhenShown_ = false;
  bool shownBefore_ = false;
};

// The Win32 window behind a form, and the control behind a designed control.
HWND Win32WindowOf(const TForm& form);
HWND Win32HandleOf(const TControl& control);

// The first identifier of the designed controls; they follow in the design's order.
inline constexpr int FirstControlId = 100;

}  // namespace hizuke
