// SPDX-License-Identifier: MIT
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/qt/QtControls.h"
#include "platform/vcl/qt/QtText.h"

namespace hizuke {
namespace {

constexpr int LevelRole = Qt::UserRole;

// The lines the tallest glyphs ink, as drawn, from the top of accents over capitals to the
// bottom of descenders and "_", relative to the baseline. Font metrics alone promise less
// than some faces draw, so the glyphs are drawn once per font and looked at.
struct InkLines {
  int Top = 0;     // negative: above the baseline
  int Bottom = 0;  // the last inked line
  int Height() const { return Bottom - Top + 1; }
};

// Results are kept by font key for the life of the process, so painting many rows measures a font
// once. The cache has no lock and belongs to the GUI thread.
InkLines TallestGlyphs(const QFont& font) {
  static QHash<QString, InkLines> measured;
  const QString key = font.key();
  if (const auto found = measured.constFind(key); found != measured.cend()) return *found;
  const QString glyphs = QString::fromUtf8("ÜÅÉ_gjpqy|写");
  const QFontMetrics metrics(font);
  // Two font heights of room above the baseline and two below catch ink that goes beyond the
  // metrics.
  const int baseline = 2 * metrics.height();
  QImage image(metrics.horizontalAdvance(glyphs) + 8, 4 * metrics.height(),
               QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(4, baseline), glyphs);
  painter.end();
  // Starts inverted so that the first inked line sets both ends. With no ink at all the height
  // stays negative, which any row fits.
  InkLines lines{metrics.height(), -metrics.height()};
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    // A line counts as inked once one pixel is darker than 208; fainter antialiasing is ignored.
    if (std::none_of(line, line + image.width(), [](uchar grey) { return grey < 208; })) continue;
    lines.Top = std::min(lines.Top, y - baseline);
    lines.Bottom = std::max(lines.Bottom, y - baseline);
  }
  measured.insert(key, lines);
  return lines;
}

// Draws a row's background, selection and glyph as the style does, and its text in the row
// font, on a baseline that keeps the whole glyphs inside the row above its blank last line:
// the style's own text margins would push the bottom of "_" out of a 13-pixel row.
class RowDelegate : public QStyledItemDelegate {
 public:
  explicit RowDelegate(QtRowList& list) : QStyledItemDelegate(&list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // paint() moves the content right by the indent, so the hint widens by the same amount.
    size.setWidth(size.width() + Indent(index));
    size.setHeight(list_.RowHeight());
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem row(option);
    initStyleOption(&row, index);
    row.rect.setLeft(row.rect.left() + Indent(index));
    const QString text = row.text;
    const QStyle* style = list_.style();
    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &row, &list_);
    row.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, &list_);

    const QFont font = RowFont(row.font, row.rect.height());
    const InkLines glyphs = TallestGlyphs(font);
    const int room = std::max(row.rect.height() - BlankUnderRowText, glyphs.Height());
    const int baseline = row.rect.top() - glyphs.Top + (room - glyphs.Height()) / 2;
    const bool selected = row.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setFont(font);
    painter->setPen(row.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(row.rect);
    painter->drawText(QPoint(textArea.left(), baseline), text);
    painter->restore();
  }

 private:
  static int Indent(const QModelIndex& index) {
    return index.data(LevelRole).toInt() * RowIndentPixels;
  }

  QtRowList& list_;
};

QIcon GlyphIcon(const QStyle& style, TRowGlyph glyph) {
  switch (glyph) {
    case TRowGlyph::OpenFolder:
      return style.standardIcon(QStyle::SP_DirOpenIcon);
    case TRowGlyph::ClosedFolder:
      return style.standardIcon(QStyle::SP_DirClosedIcon);
    case TRowGlyph::None:
      break;
  }
  return QIcon();
}

}  // namespace

QFont RowFont(const QFont& font, int rowHeight) {
  QFont fitted(font);
  const int room = rowHeight - BlankUnderRowText;
  while (TallestGlyphs(fitted).Height() > room && fitted.pixelSize() > 1) {
    fitted.setPixelSize(fitted.pixelSize() - 1);
  }
  return fitted;
}

QtRowList::QtRowList(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new RowDelegate(*this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

// The delegate's size hint reads rowHeight_, so it is stored before the new layout asks for it.
void QtRowList::SetRowHeight(int height) {
  rowHeight_ = height;
  doItemsLayout();
}

// The texts go in as one insertion, which the view lays out once: a folder's thousands of
// files are no thousands of insertions. Only the rows that have a glyph or a level are
// given them afterwards (the folder list's few).
void QtRowList::FillRows(const std::vector<TListRow>& rows, int current) {
  clear();
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(rows.size()));
  for (const TListRow& row : rows) texts.push_back(ToDisplayText(row.Name));
  addItems(texts);
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const TListRow& row = rows[at];
    if (row.Glyph == TRowGlyph::None && row.Level == 0) continue;
    QListWidgetItem* shown = item(static_cast<int>(at));
    shown->setIcon(GlyphIcon(*style(), row.Glyph));
    shown->setData(LevelRole, row.Level);
  }
  if (current >= 0) setCurrentRow(current);
}

QtDirectoryListBox::QtDirectoryListBox(QWidget* parent, TForm& owner, const TControlDesign& design)
    : QtRowList(parent), TDirectoryListBox(owner, design.Name) {
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { CallHandler([&] { OpenRow(row(item)); }); });
}

void QtDirectoryListBox::ShowRows(const std::vector<TListRow>& rows, int current) {
  FillRows(rows, current);
}

// Return and the keypad's Enter end here and do not reach the base class. With no current row,
// OpenRow receives -1.
void QtDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    CallHandler([this] { OpenRow(currentRow()); });
    return;
  }
  QtRowList::keyPressEvent(event);
}

QtFileListBox::QtFileListBox(QWidget* parent, TForm& owner, const TControlDesign& design)
    : QtRowList(parent), TFileListBox(owner, design.Name) {}

void QtFileListBox::ShowRows(const std::vector<TListRow>& rows, int current) {
  FillRows(rows, current);
}

QtDriveComboBox::QtDriveComboBox(QWidget* parent, TForm& owner, const TControlDesign& design)
    : QComboBox(parent), TDriveComboBox(owner, design.Name) {
  // activated comes only from the user, even when the same drive is picked again; setCurrentIndex
  // does not send it, so ShowChosen cannot loop back into ChooseDrive.
  connect(this, &QComboBox::activated, this,
          [this](int row) { CallHandler([&] { ChooseDrive(row); }); });
}

void QtDriveComboBox::ShowDrives(const std::vector<std::string>& texts) {
  clear();
  for (const std::string& text : texts) addItem(ToDisplayText(text));
}

}  // namespace hizuke
