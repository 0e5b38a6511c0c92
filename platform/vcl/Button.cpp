// SPDX-License-Identifier: MIT
#include "platform/vcl/Button.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

namespace hizuke {

// Buttons raise OnClick through CallHandler when a handler is set; a bkClose button then also
// closes its owner form.
void TButton::Clicked() {
  if (OnClick) CallHandler([this] { OnClick(this); });
}

void TBitBtn::Loaded(const TControlDesign& design) {
  const std::string_view kind = design.Setting("Kind");
  // With no Kind both branches are skipped: kind_ stays bkCustom and ShowKindGlyph is not called.
  if (kind == "bkClose") {
    SetKind(TBitBtnKind::bkClose);
  } else if (!kind.empty()) {
    throw EDesignError(Name() + ": unknown Kind " + std::string(kind));
  }
}

void TBitBtn::Clicked() {
  TButton::Clicked();
  if (kind_ == TBitBtnKind::bkClose) Owner().Close();
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  ShowKindGlyph(kind);
}

}  // namespace hizuke
