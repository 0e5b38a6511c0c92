// SPDX-License-Identifier: MIT
#include <QStyle>

#include "platform/vcl/qt/QtControls.h"
#include "platform/vcl/qt/QtText.h"

namespace hizuke {

// Builds a form's push buttons and picture over Qt widgets. Each constructor puts the Qt half
// under the parent widget and registers the other half with the form by its designed name; the two
// button constructors also forward Qt's clicked signal to Clicked().
QtButton::QtButton(QWidget* parent, TForm& owner, const TControlDesign& design)
    : QPushButton(ToDisplayText(design.Caption), parent), TButton(owner, design.Name) {
  connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
}

QtBitBtn::QtBitBtn(QWidget* parent, TForm& owner, const TControlDesign& design)
    : QPushButton(ToDisplayText(design.Caption), parent), TBitBtn(owner, design.Name) {
  connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
}

void QtBitBtn::ShowKindGlyph(TBitBtnKind kind) {
  // Kinds other than bkClose get a null icon, which takes away a glyph set earlier.
  setIcon(kind == TBitBtnKind::bkClose ? style()->standardIcon(QStyle::SP_DialogCloseButton)
                                       : QIcon());
}

QtImage::QtImage(QWidget* parent, TForm& owner, const TControlDesign& design)
    : QLabel(parent), TImage(owner, design.Name) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFocusPolicy(Qt::NoFocus);
  if (!design.Picture.empty()) setPixmap(QPixmap(ToDisplayText(design.Picture)));
}

}  // namespace hizuke
