// SPDX-License-Identifier: MIT
#include "ListBox.h"

#include <QStyledItemDelegate>
#include <algorithm>

#include "Text.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {
namespace {

constexpr int NameRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int IndentPixels = 8;

class RowDelegate : public QStyledItemDelegate {
 public:
  RowDelegate(const TCustomListBox& list) : QStyledItemDelegate(nullptr), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(size.width() + Indent(index));
    size.setHeight(list_.ItemHeight());
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    shifted.rect.setLeft(shifted.rect.left() + Indent(index));
    QStyledItemDelegate::paint(painter, shifted, index);
  }

 private:
  static int Indent(const QModelIndex& index) {
    return index.data(LevelRole).toInt() * IndentPixels;
  }

  const TCustomListBox& list_;
};

}  // namespace

bool NameLess(std::string_view a, std::string_view b) {
  const auto folded = [](char x, char y) {
    return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  return a < b;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  const RunTime& runTime = RunTime::Default();
  std::string path(folder);
  if (!LastCharIs(path, runTime.PathDelimiter(), runTime.CharWidth())) {
    path.push_back(runTime.PathDelimiter());
  }
  path.append(name);
  return path;
}

TCustomListBox::TCustomListBox(QWidget* parent) : QListWidget(parent) {
  auto* delegate = new RowDelegate(*this);
  delegate->setParent(this);
  setItemDelegate(delegate);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TCustomListBox::Loaded() { SetItemHeight(DesignedNumber(*this, "ItemHeight", itemHeight_)); }

void TCustomListBox::SetItemHeight(int height) {
  itemHeight_ = height;
  doItemsLayout();
}

std::vector<std::string> TCustomListBox::ItemNames() const {
  std::vector<std::string> names;
  for (int row = 0; row < count(); ++row) names.push_back(ItemName(*item(row)));
  return names;
}

void TCustomListBox::AddItem(std::string_view name, int level, const QIcon& icon) {
  auto* row = new QListWidgetItem(icon, ToDisplayText(name));
  row->setData(NameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
  row->setData(LevelRole, level);
  addItem(row);
}

std::string TCustomListBox::ItemName(const QListWidgetItem& item) {
  const QByteArray bytes = item.data(NameRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace hizuke
