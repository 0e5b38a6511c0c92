#pragma once

#include <QProgressBar>

namespace hizuke {

enum class TAlign { alNone, alBottom };

// A progress bar. StepIt repaints at once, so the bar advances during work that handles no
// events: nothing else of the window runs meanwhile.
class TProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  // Owner and parent are the same window; the bar is shown at once.
  explicit TProgressBar(QWidget* owner);

  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Step() const { return step_; }
  int Position() const { return value(); }
  void SetMin(int min) { setMinimum(min); }
  void SetMax(int max) { setMaximum(max); }
  void SetStep(int step) { step_ = step; }
  void StepIt();

  // alBottom: along the bottom edge of the parent's client area, over its full width, as
  // high as the style's scroll bar is wide.
  void SetAlign(TAlign align);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Realign();

  int step_ = 10;
  TAlign align_ = TAlign::alNone;
};

}  // namespace hizuke
