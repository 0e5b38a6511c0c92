// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/vcl/Button.h"
#include "platform/vcl/ControlClasses.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Image.h"

namespace hizuke {

class QtButton : public QPushButton, public TButton {
  Q_OBJECT

 public:
  QtButton(QWidget* parent, TForm& owner, const TControlDesign& design);
};

class QtBitBtn : public QPushButton, public TBitBtn {
  Q_OBJECT

 public:
  QtBitBtn(QWidget* parent, TForm& owner, const TControlDesign& design);

 protected:
  void ShowKindGlyph(TBitBtnKind kind) override;
};

class QtImage : public QLabel, public TImage {
  Q_OBJECT

 public:
  QtImage(QWidget* parent, TForm& owner, const TControlDesign& design);
};

// The rows of a folder or file list: fixed height, indented by level, the text placed and
// sized so that whole glyphs show in the row.
class QtRowList : public QListWidget {
  Q_OBJECT

 public:
  explicit QtRowList(QWidget* parent);
  int RowHeight() const { return rowHeight_; }

 protected:
  void FillRows(const std::vector<TListRow>& rows, int current);
  void SetRowHeight(int height);

 private:
  int rowHeight_ = 16;
};

class QtDirectoryListBox : public QtRowList, public TDirectoryListBox {
  Q_OBJECT

 public:
  QtDirectoryListBox(QWidget* parent, TForm& owner, const TControlDesign& design);

 protected:
  void ShowRows(const std::vector<TListRow>& rows, int current) override;
  void ShowItemHeight(int height) override { SetRowHeight(height); }
  void keyPressEvent(QKeyEvent* event) override;
};

class QtFileListBox : public QtRowList, public TFileListBox {
  Q_OBJECT

 public:
  QtFileListBox(QWidget* parent, TForm& owner, const TControlDesign& design);

 protected:
  void ShowRows(const std::vector<TListRow>& rows, int current) override;
  void ShowItemHeight(int height) override { SetRowHeight(height); }
};

class QtDriveComboBox : public QComboBox, public TDriveComboBox {
  Q_OBJECT

 public:
  QtDriveComboBox(QWidget* parent, TForm& owner, const TControlDesign& design);

 protected:
  void ShowDrives(const std::vector<std::string>& texts) override;
  void ShowChosen(int row) override { setCurrentIndex(row); }
};

// The control classes a layout may name, as Qt makes them on their parent widget.
using QtControlClasses = TControlClasses<QWidget*, QtButton, QtBitBtn, QtImage, QtDirectoryListBox,
                                         QtFileListBox, QtDriveComboBox>;

// The lines a row leaves blank under its text, so that the "_" of a last-write time, the
// lowest ink, is never flush with the next row's text (where it would read as a bar over it).
inline constexpr int BlankUnderRowText = 1;
// The font a row's text is drawn in: the list's own, made smaller only as far as needed for
// the whole height of its glyphs, accents and descenders included, to fit the row above its
// blank last line.
QFont RowFont(const QFont& font, int rowHeight);

}  // namespace hizuke
