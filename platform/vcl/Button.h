// SPDX-License-Identifier: MIT
#pragma once

#include "platform/vcl/Control.h"

namespace hizuke {

// A push button. Clicked() is what a click, Enter or its Alt shortcut does: it raises
// OnClick, and whatever the handler raises goes to the application's error box.
class TButton : public TControl {
 public:
  static constexpr std::string_view ClassName = "TButton";
  using TControl::TControl;
  virtual void Clicked();

  TNotifyEvent OnClick;
};

enum class TBitBtnKind { bkCustom, bkClose };

// A button with a glyph. Of its kinds only bkClose is needed: the platform's close glyph,
// and a click closes the button's form.
class TBitBtn : public TButton {
 public:
  static constexpr std::string_view ClassName = "TBitBtn";
  using TButton::TButton;
  void Loaded(const TControlDesign& design) override;
  void Clicked() override;

  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind kind);

 protected:
  virtual void ShowKindGlyph(TBitBtnKind kind) = 0;

 private:
  TBitBtnKind kind_ = TBitBtnKind::bkCustom;
};

}  // namespace hizuke
