#include "ProgressBar.h"

#include <QEvent>
#include <QStyle>

namespace hizuke {

TProgressBar::TProgressBar(QWidget* owner) : QProgressBar(owner) {
  setMinimum(0);
  setMaximum(100);
  setValue(0);
  setTextVisible(false);
  if (owner != nullptr) owner->installEventFilter(this);
  show();
}

void TProgressBar::StepIt() {
  setValue(std::min(value() + step_, maximum()));
  repaint();
}

void TProgressBar::SetAlign(TAlign align) {
  align_ = align;
  Realign();
}

bool TProgressBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) Realign();
  return QProgressBar::eventFilter(watched, event);
}

void TProgressBar::Realign() {
  const QWidget* owner = parentWidget();
  if (align_ != TAlign::alBottom || owner == nullptr) return;
  const int height = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  setGeometry(0, owner->height() - height, owner->width(), height);
}

}  // namespace hizuke
