// SPDX-License-Identifier: MIT
#include "platform/vcl/ProgressBar.h"

#include <algorithm>

#include "platform/vcl/Form.h"

namespace hizuke {

std::unique_ptr<TProgressBar> TProgressBar::Create(TForm& owner) {
  return owner.Window().CreateProgressBar();
}

void TProgressBar::SetMin(int min) {
  min_ = min;
  ShowRange(min_, max_);
  Shown(std::max(position_, min));
}

void TProgressBar::SetMax(int max) {
  max_ = max;
  ShowRange(min_, max_);
  Shown(std::min(position_, max));
}

// Showing a step repaints the bar at once, without going through the event loop, and
// flushes the window: the better part of a millisecond. The bar is shown anew when its
// filled part has grown by a pixel and a frame's time has passed, and always at the end:
// smooth to the eye, and a run of thousands of small files is not slowed by its own bar.
void TProgressBar::StepIt() {
  position_ = std::min(position_ + step_, max_);
  const auto now = std::chrono::steady_clock::now();
  const bool moved = Pixels(position_) != Pixels(shown_);
  if (position_ == max_ || (moved && now - shownAt_ >= kFrame)) {
    Shown(position_);
    shownAt_ = now;
  }
}

void TProgressBar::Shown(int position) {
  position_ = position;
  shown_ = position;
  ShowPosition(position);
}

int TProgressBar::Pixels(int position) const {
  const long long range = static_cast<long long>(max_) - min_;
  if (range <= 0) return 0;
  return static_cast<int>((static_cast<long long>(position) - min_) * WidthInPixels() / range);
}

void TProgressBar::SetAlign(TAlign align) {
  align_ = align;
  ShowAlign(align);
}

}  // namespace hizuke
