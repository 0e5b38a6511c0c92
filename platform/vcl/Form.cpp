// SPDX-License-Identifier: MIT
#include "Form.h"

#include <QScreen>
#include <QShowEvent>
#include <QVariant>
#include <vector>

#include "Application.h"
#include "Text.h"

namespace hizuke {

QString DesignedText(const QObject& object, const char* name) {
  return object.property(name).toString();
}

int DesignedNumber(const QObject& object, const char* name, int fallback) {
  bool ok = false;
  const int value = object.property(name).toInt(&ok);
  return ok ? value : fallback;
}

TForm::TForm(QWidget* parent) : QWidget(parent) {}

std::string TForm::Caption() const { return FromDisplayText(windowTitle()); }

void TForm::SetCaption(const std::string& caption) { setWindowTitle(ToDisplayText(caption)); }

void TForm::Loaded() {
  ApplyFontHeights();
  ApplyBorderStyle();
  centreWhenShown_ = DesignedText(*this, "Position") == "poScreenCenter";
  std::vector<TDesigned*> designed;
  for (QWidget* child : findChildren<QWidget*>()) {
    if (auto* control = dynamic_cast<TDesigned*>(child)) designed.push_back(control);
  }
  for (TDesigned* control : designed) control->Loaded();
  for (TDesigned* control : designed) control->Bind(*this);
  CallHandler([this] { emit Create(this); });
}

// Layout files give font sizes in points; the design's sizes are character heights in pixels.
void TForm::ApplyFontHeights() {
  QList<QWidget*> widgets = findChildren<QWidget*>();
  widgets.prepend(this);
  for (QWidget* widget : widgets) {
    const int height = DesignedNumber(*widget, "FontHeight", 0);
    if (height <= 0) continue;
    QFont font = widget->font();
    font.setPixelSize(height);
    widget->setFont(font);
  }
}

void TForm::ApplyBorderStyle() {
  if (DesignedText(*this, "BorderStyle") != "bsDialog") return;
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(size());
}

void TForm::showEvent(QShowEvent* event) {
  if (!shownBefore_ && centreWhenShown_) CentreOnScreen();
  shownBefore_ = true;
  QWidget::showEvent(event);
}

void TForm::CentreOnScreen() {
  const QScreen* target = screen();
  if (target == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(target->availableGeometry().center());
  move(frame.topLeft());
}

}  // namespace hizuke
