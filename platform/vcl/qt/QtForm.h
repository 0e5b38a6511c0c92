// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "platform/vcl/Form.h"
#include "platform/vcl/FormWindow.h"

namespace hizuke {

// A form's window over Qt Widgets: a fixed-size dialog-style top-level widget whose children
// are the designed controls.
class QtFormWindow : public QWidget, public TFormWindow {
  Q_OBJECT

 public:
  explicit QtFormWindow(TForm& form);

  void ApplyDesign(const TFormDesign& design) override;
  TControl& CreateControl(const TFormDesign& design, const TControlDesign& control) override;
  void SetTabOrder(const std::vector<TControl*>& controls) override;
  std::unique_ptr<TProgressBar> CreateProgressBar() override;

  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }
  void ShowForm() override { show(); }
  void CloseForm() override { close(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyBorderStyle(std::string_view style);
  void CentreOnScreen();

  TForm& form_;
  bool centreWhenShown_ = false;
  bool shownBefore_ = false;
};

// The Qt widgets behind a form and its controls, for what only Qt can tell (tests, mostly).
QWidget& QtWindowOf(const TForm& form);
QWidget& QtWidgetOf(const TControl& control);

// The designed font as Qt's: the face, the character height in pixels, the style.
QFont QtFontOf(const TFontDesign& font);

}  // namespace hizuke
