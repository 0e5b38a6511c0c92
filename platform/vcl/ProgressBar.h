// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>

namespace hizuke {

class TForm;

enum class TAlign { alNone, alBottom };

// A progress bar on a form, made with Create() and shown at once; it goes when destroyed.
// StepIt shows the new position at once when the bar visibly moves, so it advances during
// work that handles no events: nothing else of the window runs meanwhile.
class TProgressBar {
 public:
  static std::unique_ptr<TProgressBar> Create(TForm& owner);
  virtual ~TProgressBar() = default;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Step() const { return step_; }
  int Position() const { return position_; }
  void SetMin(int min);
  void SetMax(int max);
  void SetStep(int step) { step_ = step; }
  void StepIt();

  // alBottom: along the bottom edge of the owner's client area, over its full width, as
  // high as the platform's horizontal scroll bar.
  void SetAlign(TAlign align);
  TAlign Align() const { return align_; }

 protected:
  TProgressBar() = default;
  // What the toolkit's bar shows.
  virtual void ShowRange(int min, int max) = 0;
  virtual void ShowPosition(int position) = 0;
  virtual void ShowAlign(TAlign align) = 0;
  virtual int WidthInPixels() const = 0;

 private:
  void Shown(int position);
  int Pixels(int position) const;

  // 25 frames a second, as a film: as often as the eye follows the bar.
  static constexpr std::chrono::milliseconds kFrame{40};

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int shown_ = 0;
  int step_ = 10;
  // Made counts as shown: its first frame comes a frame's time after it.
  std::chrono::steady_clock::time_point shownAt_ = std::chrono::steady_clock::now();
  TAlign align_ = TAlign::alNone;
};

}  // namespace hizuke
