// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace hizuke {

// A picture, drawn at its natural size from the top-left corner; it takes no focus.
class TImage : public QLabel {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
  }
};

}  // namespace hizuke
