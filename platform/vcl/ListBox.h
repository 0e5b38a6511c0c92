// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Control.h"

namespace hizuke {

enum class TRowGlyph { None, OpenFolder, ClosedFolder };

// One row of a list: the entry's true name as bytes, how far it is indented, its glyph.
struct TListRow {
  std::string Name;
  int Level = 0;
  TRowGlyph Glyph = TRowGlyph::None;
};

// What the folder and file lists share: rows of a fixed height, each row's true name kept as
// bytes beside the text shown, and an indentation level per row. The toolkit shows the rows.
class TCustomListBox : public TControl {
 public:
  using TControl::TControl;
  void Loaded(const TControlDesign& design) override;

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);

  // The rows' names, as bytes, top to bottom.
  std::vector<std::string> ItemNames() const;
  const std::vector<TListRow>& Rows() const { return rows_; }

 protected:
  void SetRows(std::vector<TListRow> rows, int current);
  virtual void ShowRows(const std::vector<TListRow>& rows, int current) = 0;
  virtual void ShowItemHeight(int height) = 0;

 private:
  std::vector<TListRow> rows_;
  int itemHeight_ = 16;
};

// Pixels a row is indented per level.
inline constexpr int RowIndentPixels = 8;

// The lists' order: by name without regard to ASCII case, then by bytes.
bool NameLess(std::string_view a, std::string_view b);

}  // namespace hizuke
