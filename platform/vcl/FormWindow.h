// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Design.h"

namespace hizuke {

class TControl;
class TForm;
class TProgressBar;
class TWaitBox;

// What a toolkit gives a form: its top-level window and the controls on it. Declared once,
// as the application object is, and defined by the toolkit CMake picks (qt/QtForm.cpp,
// win32/Win32Form.cpp), which keeps its own window in its Toolkit.
class TFormWindow {
 public:
  explicit TFormWindow(TForm& form);
  TFormWindow(const TFormWindow&) = delete;
  TFormWindow& operator=(const TFormWindow&) = delete;
  ~TFormWindow() = default;

  // The window's own design: client area, frame, placement, font, icon, caption.
  void ApplyDesign(const TFormDesign& design);
  // Makes the designed control, owned by the window, with its place, font and caption, by
  // the toolkit's class for the class the design names (its table of control classes).
  TControl& CreateControl(const TFormDesign& design, const TControlDesign& control);
  // Tab moves through these controls in this order; the others take no focus from it.
  void SetTabOrder(const std::vector<TControl*>& controls);
  // A progress bar on this window, shown at once; it goes when destroyed.
  std::unique_ptr<TProgressBar> CreateProgressBar();
  // A box that says what the form waits for (WaitBox.h), not shown yet.
  std::unique_ptr<TWaitBox> CreateWaitBox();

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int ClientWidth() const;
  int ClientHeight() const;
  void ShowForm();
  void CloseForm();

  // The toolkit's own window, one kind per toolkit, which deletes its own.
  struct Toolkit;
  Toolkit& Native() const { return *toolkit_; }

 private:
  struct ToolkitDeleter {
    void operator()(Toolkit* toolkit) const;
  };
  std::unique_ptr<Toolkit, ToolkitDeleter> toolkit_;
};

}  // namespace hizuke
