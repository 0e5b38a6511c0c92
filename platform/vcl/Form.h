// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <string>

#include "Designed.h"

namespace hizuke {

// A top-level window built from a designed layout. A derived form calls Loaded() once its
// layout has been set up; that applies the layout's own settings and then raises Create.
class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }

 signals:
  void Create(QObject* Sender);

 protected:
  void Loaded();
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyFontHeights();
  void ApplyBorderStyle();
  void CentreOnScreen();

  bool centreWhenShown_ = false;
  bool shownBefore_ = false;
};

}  // namespace hizuke
