// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

#include "Designed.h"

namespace hizuke {

// A push button. Click is raised for a click, Enter or its Alt shortcut; whatever its
// handler raises goes to the application's error box.
class TButton : public QPushButton, public TDesigned {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);
  void Loaded() override {}

 signals:
  void Click(QObject* Sender);
};

enum class TBitBtnKind { bkCustom, bkClose };

// A button with a glyph. Of its kinds only bkClose is needed: the style's close glyph, and a
// click closes the button's form.
class TBitBtn : public TButton {
  Q_OBJECT

 public:
  explicit TBitBtn(QWidget* parent = nullptr);
  void Loaded() override;

  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind kind);

 private:
  TBitBtnKind kind_ = TBitBtnKind::bkCustom;
};

}  // namespace hizuke
