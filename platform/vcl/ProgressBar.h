// SPDX-License-Identifier: MIT
#pragma once

#include <QProgressBar>
#include <chrono>

namespace hizuke {

enum class TAlign { alNone, alBottom };

// A progress bar. StepIt repaints at once when the bar visibly moves, so it advances during
// work that handles no events: nothing else of the window runs meanwhile.
class TProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  // Owner and parent are the same window; the bar is shown at once.
  explicit TProgressBar(QWidget* owner);

  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Step() const { return step_; }
  int Position() const { return position_; }
  void SetMin(int min);
  void SetMax(int max);
  void SetStep(int step) { step_ = step; }
  void StepIt();

  // alBottom: along the bottom edge of the parent's client area, over its full width, as
  // high as the style's scroll bar is wide.
  void SetAlign(TAlign align);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Realign();
  void Show(int position);
  int Pixels(int position) const;

  static constexpr std::chrono::milliseconds kFrame{16};

  int position_ = 0;
  int step_ = 10;
  std::chrono::steady_clock::time_point shownAt_{};
  TAlign align_ = TAlign::alNone;
};

}  // namespace hizuke
