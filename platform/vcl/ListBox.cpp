// SPDX-License-Identifier: MIT
#include "platform/vcl/ListBox.h"

#include <algorithm>

#include "platform/runtime/CodePage.h"

namespace hizuke {

// Holds what the folder and file lists share: the name order, the rows and the item height.
// SetRows and SetItemHeight store the value first, then hand it to the toolkit's Show method.
bool NameLess(std::string_view a, std::string_view b) {
  const auto folded = [](char x, char y) {
    return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  // Names that get here differ in ASCII case at most, so "README" comes before "readme": R is 82,
  // r is 114.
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
