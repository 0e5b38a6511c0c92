// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <string_view>

#include "platform/vcl/Form.h"
#include "platform/vcl/FormWindow.h"

namespace hizuke {

// A form's window over Qt Widgets: a fixed-size dialog-style top-level widget whose children
// are the designed controls.
class QtFormWidget : public QWidget {
  Q_OBJECT

 public:
  void ApplyBorderStyle(std::string_view style);
  // Whether it goes to the middle of its screen when it is first shown (poScreenCenter).
  bool CentreWhenShown = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CentreOnScreen();
  bool shownBefore_ = false;
};

// The Qt widgets behind a form and its controls, for what only Qt can tell (tests, mostly).
QWidget& QtWindowOf(const TForm& form);
QWidget& QtWidgetOf(const TControl& control);

// Makes the widget's window active again and gives the widget the focus, as after a box that
// took both; nothing when the widget has gone or is hidden.
void GiveFocusBack(QWidget* widget);

// The designed font as Qt's: the face, the character height in pixels, the style.
QFont QtFontOf(const TFontDesign& font);

}  // namespace hizuke
