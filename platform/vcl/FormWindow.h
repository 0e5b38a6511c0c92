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

// What a toolkit gives a form: its top-level window and the controls on it. One
// implementation per toolkit (qt/, win32/), chosen when the program is built.
class TFormWindow {
 public:
  virtual ~TFormWindow() = default;

  // The window's own design: client area, frame, placement, font, icon, caption.
  virtual void ApplyDesign(const TFormDesign& design) = 0;
  // Makes the designed control, owned by the window, with its place, font and caption.
  virtual TControl& CreateControl(const TFormDesign& design, const TControlDesign& control) = 0;
  // Tab moves through these controls in this order; the others take no focus from it.
  virtual void SetTabOrder(const std::vector<TControl*>& controls) = 0;
  // A progress bar on this window, shown at once; it goes when destroyed.
  virtual std::unique_ptr<TProgressBar> CreateProgressBar() = 0;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void ShowForm() = 0;
  virtual void CloseForm() = 0;
};

// The toolkit's window for that form.
std::unique_ptr<TFormWindow> NewFormWindow(TForm& form);

}  // namespace hizuke
