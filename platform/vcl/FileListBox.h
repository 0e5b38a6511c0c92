// SPDX-License-Identifier: MIT
#pragma once

#include "platform/vcl/ListBox.h"

namespace hizuke {

// The files of one folder that match a mask (without regard to case), found by the form's
// run-time layer: ordinary files only, no folders and no hidden files, sorted by name.
class TFileListBox : public TCustomListBox {
 public:
  static constexpr std::string_view ClassName = "TFileListBox";
  using TCustomListBox::TCustomListBox;
  void Loaded(const TControlDesign& design) override;

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& mask);

  // Reads the folder again.
  void Reread();

 private:
  std::string directory_;
  std::string mask_ = "*.*";
};

}  // namespace hizuke
