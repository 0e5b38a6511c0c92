// SPDX-License-Identifier: MIT
#include "platform/vcl/ListBox.h"

#include <algorithm>

#include "platform/runtime/CodePage.h"

namespace hizuke {

// One pass over the names: the first byte that differs once folded decides; names equal
// when folded go by their bytes.
bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
    const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void TCustomListBox::Loaded(const TControlDesign& design) {
  SetItemHeight(design.SettingNumber("ItemHeight", itemHeight_));
}

void TCustomListBox::SetItemHeight(int height) {
  itemHeight_ = height;
  ShowItemHeight(height);
}

std::vector<std::string> TCustomListBox::ItemNames() const {
  std::vector<std::string> names;
  for (const TListRow& row : rows_) names.push_back(row.Name);
  return names;
}

void TCustomListBox::SetRows(std::vector<TListRow> rows, int current) {
  rows_ = std::move(rows);
  ShowRows(rows_, current);
}

}  // namespace hizuke
