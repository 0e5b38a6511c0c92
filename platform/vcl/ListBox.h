// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <string>
#include <string_view>
#include <vector>

#include "Designed.h"

namespace hizuke {

// What the folder and file lists share: rows of a fixed height, each row's true name kept as
// bytes beside the text shown, and an indentation level per row.
class TCustomListBox : public QListWidget, public TDesigned {
  Q_OBJECT

 public:
  explicit TCustomListBox(QWidget* parent = nullptr);
  void Loaded() override;

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);

  // The rows' names, as bytes, top to bottom.
  std::vector<std::string> ItemNames() const;

 protected:
  void AddItem(std::string_view name, int level, const QIcon& icon);
  static std::string ItemName(const QListWidgetItem& item);

 private:
  int itemHeight_ = 16;
};

// The lists' order: by name without regard to ASCII case, then by bytes.
bool NameLess(std::string_view a, std::string_view b);

// `folder` and `name` joined with exactly one delimiter between them.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace hizuke
