// SPDX-License-Identifier: MIT
#include "platform/vcl/qt/QtProgressBar.h"

#include <QEvent>
#include <QStyle>

namespace hizuke {

// Mirrors the range and position of TProgressBar in a Qt bar without text, and watches the owner's
// resize events so that a bottom-aligned bar keeps to the edge.
QtProgressBar::QtProgressBar(QWidget* owner) : QProgressBar(owner) {
  setRange(Min(), Max());
  setValue(Position());
  setTextVisible(false);
  if (owner != nullptr) owner->installEventFilter(this);
  show();
}

void QtProgressBar::ShowAlign(TAlign) { Realign(); }

bool QtProgressBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) Realign();
  return QProgressBar::eventFilter(watched, event);
}

// The style's scroll-bar extent stands for the platform's horizontal scroll-bar height.
void QtProgressBar::Realign() {
  const QWidget* owner = parentWidget();
  if (Align() != TAlign::alBottom || owner == nullptr) return;
  const int height = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // In an owner 600 wide and 400 high with an extent of 16, the bar takes (0, 384), 600 by 16.
  setGeometry(0, owner->height() - height, owner->width(), height);
}

}  // namespace hizuke
