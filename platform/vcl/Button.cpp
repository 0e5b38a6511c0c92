// SPDX-License-Identifier: MIT
#include "Button.h"

#include <QStyle>

#include "Application.h"

namespace hizuke {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  connect(this, &QAbstractButton::clicked, this,
          [this] { CallHandler([this] { emit Click(this); }); });
}

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (kind_ == TBitBtnKind::bkClose) window()->close();
  });
}

void TBitBtn::Loaded() {
  if (DesignedText(*this, "Kind") == "bkClose") SetKind(TBitBtnKind::bkClose);
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  if (kind_ == TBitBtnKind::bkClose) setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}

}  // namespace hizuke
