// SPDX-License-Identifier: MIT
#pragma once

#include <QProgressBar>

#include "platform/vcl/ProgressBar.h"

namespace hizuke {

// The progress bar over Qt's; alBottom follows the owner's size.
class QtProgressBar : public QProgressBar, public TProgressBar {
  Q_OBJECT

 public:
  explicit QtProgressBar(QWidget* owner);

 protected:
  void ShowRange(int min, int max) override { setRange(min, max); }
  void ShowPosition(int position) override { setValue(position); }
  void ShowAlign(TAlign align) override;
  int WidthInPixels() const override { return width(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Realign();
};

}  // namespace hizuke
