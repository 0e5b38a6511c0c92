// SPDX-License-Identifier: MIT
#include "platform/vcl/qt/QtForm.h"

#include <QScreen>
#include <QShowEvent>
#include <functional>
#include <map>

#include "platform/vcl/qt/QtControls.h"
#include "platform/vcl/qt/QtProgressBar.h"
#include "platform/vcl/qt/QtText.h"

namespace hizuke {
namespace {

using MakeControl = std::function<TControl*(QWidget*, TForm&, const TControlDesign&)>;

template <typename Control>
MakeControl Maker() {
  return [](QWidget* parent, TForm& owner, const TControlDesign& design) -> TControl* {
    return new Control(parent, owner, design);
  };
}

const std::map<std::string, MakeControl, std::less<>>& ControlClasses() {
  static const std::map<std::string, MakeControl, std::less<>> classes = {
      {"TButton", Maker<QtButton>()},
      {"TBitBtn", Maker<QtBitBtn>()},
      {"TImage", Maker<QtImage>()},
      {"TDirectoryListBox", Maker<QtDirectoryListBox>()},
      {"TFileListBox", Maker<QtFileListBox>()},
      {"TDriveComboBox", Maker<QtDriveComboBox>()},
  };
  return classes;
}

}  // namespace

std::unique_ptr<TFormWindow> NewFormWindow(TForm& form) {
  return std::make_unique<QtFormWindow>(form);
}

QWidget& QtWindowOf(const TForm& form) { return dynamic_cast<QWidget&>(form.Window()); }

QWidget& QtWidgetOf(const TControl& control) {
  return const_cast<QWidget&>(dynamic_cast<const QWidget&>(control));
}

QFont QtFontOf(const TFontDesign& design) {
  QFont font(ToDisplayText(design.Name));
  font.setPixelSize(design.Height);
  font.setBold(design.Bold);
  font.setItalic(design.Italic);
  return font;
}

QtFormWindow::QtFormWindow(TForm& form) : form_(form) {}

void QtFormWindow::ApplyDesign(const TFormDesign& design) {
  const TControlDesign& self = design.Form;
  setObjectName(ToDisplayText(self.Name));
  resize(self.Bounds.Width, self.Bounds.Height);
  move(self.Bounds.Left, self.Bounds.Top);
  setFont(QtFontOf(self.Font));
  setWindowTitle(ToDisplayText(self.Caption));
  if (!self.Picture.empty()) setWindowIcon(QIcon(ToDisplayText(self.Picture)));
  ApplyBorderStyle(self.Setting("BorderStyle"));
  centreWhenShown_ = self.Setting("Position") == "poScreenCenter";
}

TControl& QtFormWindow::CreateControl(const TFormDesign& design, const TControlDesign& control) {
  const auto make = ControlClasses().find(control.ClassName);
  if (make == ControlClasses().end()) {
    throw EDesignError(control.Name + ": no control class " + control.ClassName);
  }
  TControl* made = make->second(this, form_, control);
  QWidget& widget = QtWidgetOf(*made);
  widget.setObjectName(ToDisplayText(control.Name));
  widget.setGeometry(control.Bounds.Left, control.Bounds.Top, control.Bounds.Width,
                     control.Bounds.Height);
  widget.setFont(QtFontOf(EffectiveFont(design, control)));
  return *made;
}

void QtFormWindow::SetTabOrder(const std::vector<TControl*>& controls) {
  for (std::size_t i = 1; i < controls.size(); ++i) {
    QWidget::setTabOrder(&QtWidgetOf(*controls[i - 1]), &QtWidgetOf(*controls[i]));
  }
}

std::unique_ptr<TProgressBar> QtFormWindow::CreateProgressBar() {
  return std::make_unique<QtProgressBar>(this);
}

std::string QtFormWindow::Caption() const { return FromDisplayText(windowTitle()); }

void QtFormWindow::SetCaption(const std::string& caption) {
  setWindowTitle(ToDisplayText(caption));
}

void QtFormWindow::ApplyBorderStyle(std::string_view style) {
  if (style != "bsDialog") return;
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(size());
}

void QtFormWindow::showEvent(QShowEvent* event) {
  if (!shownBefore_ && centreWhenShown_) CentreOnScreen();
  shownBefore_ = true;
  QWidget::showEvent(event);
}

void QtFormWindow::CentreOnScreen() {
  const QScreen* target = screen();
  if (target == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(target->availableGeometry().center());
  move(frame.topLeft());
}

}  // namespace hizuke
