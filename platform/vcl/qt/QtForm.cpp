// SPDX-License-Identifier: MIT
#include "platform/vcl/qt/QtForm.h"

#include <QScreen>
#include <QShowEvent>

#include "platform/vcl/qt/QtControls.h"
#include "platform/vcl/qt/QtProgressBar.h"
#include "platform/vcl/qt/QtText.h"
#include "platform/vcl/qt/QtWaitBox.h"

namespace hizuke {

// Backs a form with one top-level Qt widget, held by value in the toolkit structure, so that the
// window and its child controls go together. ApplyDesign sets up the window, CreateControl puts
// the designed controls on it and SetTabOrder links them; ShowForm comes after these. Centring
// waits for the first show event. Text passes through the display conversions on its way to and
// from Qt.
struct TFormWindow::Toolkit {
  explicit Toolkit(TForm& form) : Form(form) {}
  TForm& Form;
  QtFormWidget Widget;
};

void TFormWindow::ToolkitDeleter::operator()(Toolkit* toolkit) const { delete toolkit; }

TFormWindow::TFormWindow(TForm& form) : toolkit_(new Toolkit(form)) {}

QWidget& QtWindowOf(const TForm& form) { return form.Window().Native().Widget; }

// A control is a TControl and a QWidget at once, two unrelated bases, so this casts across. A
// control that is no widget throws std::bad_cast.
QWidget& QtWidgetOf(const TControl& control) {
  return const_cast<QWidget&>(dynamic_cast<const QWidget&>(control));
}

void GiveFocusBack(QWidget* widget) {
  // A widget inside a hidden window counts as not visible too, so a closed form is not activated.
  if (widget == nullptr || !widget->isVisible()) return;
  widget->window()->activateWindow();
  widget->setFocus();
}

QFont QtFontOf(const TFontDesign& design) {
  QFont font(ToDisplayText(design.Name));
  // Pixels, not points: the text keeps its designed height whatever the screen's resolution in
  // dots per inch.
  font.setPixelSize(design.Height);
  font.setBold(design.Bold);
  font.setItalic(design.Italic);
  return font;
}

void TFormWindow::ApplyDesign(const TFormDesign& design) {
  QtFormWidget& window = toolkit_->Widget;
  const TControlDesign& self = design.Form;
  window.setObjectName(ToDisplayText(self.Name));
  window.resize(self.Bounds.Width, self.Bounds.Height);
  window.move(self.Bounds.Left, self.Bounds.Top);
  window.setFont(QtFontOf(self.Font));
  window.setWindowTitle(ToDisplayText(self.Caption));
  if (!self.Picture.empty()) window.setWindowIcon(QIcon(ToDisplayText(self.Picture)));
  // Has to follow resize(): bsDialog fixes the window at the size it has by now.
  window.ApplyBorderStyle(self.Setting("BorderStyle"));
  window.CentreWhenShown = self.Setting("Position") == "poScreenCenter";
}

// The control's widget belongs to the window, which deletes it.
TControl& TFormWindow::CreateControl(const TFormDesign& design, const TControlDesign& control) {
  TControl& made = *QtControlClasses::Make(&toolkit_->Widget, toolkit_->Form, control).release();
  QWidget& widget = QtWidgetOf(made);
  widget.setObjectName(ToDisplayText(control.Name));
  widget.setGeometry(control.Bounds.Left, control.Bounds.Top, control.Bounds.Width,
                     control.Bounds.Height);
  widget.setFont(QtFontOf(EffectiveFont(design, control)));
  return made;
}

void TFormWindow::SetTabOrder(const std::vector<TControl*>& controls) {
  // Links neighbours in list order: for A, B, C first A to B, then B to C. An empty list or a
  // single control needs no link.
  for (std::size_t i = 1; i < controls.size(); ++i) {
    QWidget::setTabOrder(&QtWidgetOf(*controls[i - 1]), &QtWidgetOf(*controls[i]));
  }
}

std::unique_ptr<TProgressBar> TFormWindow::CreateProgressBar() {
  return std::make_unique<QtProgressBar>(&toolkit_->Widget);
}

std::unique_ptr<TWaitBox> TFormWindow::CreateWaitBox() {
  return std::make_unique<QtWaitBox>(toolkit_->Form, toolkit_->Widget);
}

std::string TFormWindow::Caption() const { return FromDisplayText(toolkit_->Widget.windowTitle()); }

void TFormWindow::SetCaption(const std::string& caption) {
  toolkit_->Widget.setWindowTitle(ToDisplayText(caption));
}

// width() and height() leave out the window's frame, which makes them the client area's size.
int TFormWindow::ClientWidth() const { return toolkit_->Widget.width(); }

int TFormWindow::ClientHeight() const { return toolkit_->Widget.height(); }

void TFormWindow::ShowForm() { toolkit_->Widget.show(); }

// An accepted close hides the widget, and that hide event is how a wait box learns that the form
// was closed.
void TFormWindow::CloseForm() { toolkit_->Widget.close(); }

void QtFormWidget::ApplyBorderStyle(std::string_view style) {
  if (style != "bsDialog") return;
  // Changing the flags hides a window that is already shown, so the style is applied before
  // ShowForm.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(size());
}

void QtFormWidget::showEvent(QShowEvent* event) {
  // Only the first show centres: a window hidden and shown again stays where the user moved it.
  if (!shownBefore_ && CentreWhenShown) CentreOnScreen();
  shownBefore_ = true;
  QWidget::showEvent(event);
}

void QtFormWidget::CentreOnScreen() {
  const QScreen* target = screen();
  if (target == nullptr) return;
  QRect frame = frameGeometry();
  // The frame is centred in the area that panels leave free. A 400 by 300 frame in a 1920 by 1040
  // area starting at 0, 0 gets its top left corner at 760, 370, and move() takes that corner with
  // the frame included.
  frame.moveCenter(target->availableGeometry().center());
  move(frame.topLeft());
}

}  // namespace hizuke
