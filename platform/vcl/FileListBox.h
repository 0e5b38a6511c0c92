// SPDX-License-Identifier: MIT
#pragma once

#include "ListBox.h"

namespace hizuke {

// The files of one folder that match a mask (without regard to case): ordinary files only,
// no folders and no hidden files, sorted by name.
class TFileListBox : public TCustomListBox {
  Q_OBJECT

 public:
  explicit TFileListBox(QWidget* parent = nullptr);
  void Loaded() override;

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& mask);

  // Reads the folder again.
  void Update();

 private:
  std::string directory_;
  std::string mask_ = "*.*";
};

}  // namespace hizuke
