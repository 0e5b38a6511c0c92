// SPDX-License-Identifier: MIT
#include "ProgressBar.h"

#include <QEvent>
#include <QStyle>
#include <algorithm>

namespace hizuke {

TProgressBar::TProgressBar(QWidget* owner) : QProgressBar(owner) {
  setMinimum(0);
  setMaximum(100);
  Show(0);
  setTextVisible(false);
  if (owner != nullptr) owner->installEventFilter(this);
  show();
}

void TProgressBar::SetMin(int min) {
  setMinimum(min);
  Show(std::max(position_, min));
}

void TProgressBar::SetMax(int max) {
  setMaximum(max);
  Show(std::min(position_, max));
}

// QProgressBar repaints at once, without going through the event loop, whenever its value
// moves the bar by a chunk; each such repaint flushes the window, which costs the better part
// of a millisecond. The bar is shown anew when its filled part has grown by a pixel and a
// frame's time has passed, and always at the end: smooth to the eye, and a run of thousands of
// small files is not slowed by its own progress bar.
void TProgressBar::StepIt() {
  position_ = std::min(position_ + step_, maximum());
  const auto now = std::chrono::steady_clock::now();
  const bool moved = Pixels(position_) != Pixels(value());
  if (position_ == maximum() || (moved && now - shownAt_ >= kFrame)) {
    Show(position_);
    shownAt_ = now;
  }
}

void TProgressBar::Show(int position) {
  position_ = position;
  setValue(position);
}

int TProgressBar::Pixels(int position) const {
  const long long range = static_cast<long long>(maximum()) - minimum();
  if (range <= 0) return 0;
  return static_cast<int>((static_cast<long long>(position) - minimum()) * width() / range);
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
