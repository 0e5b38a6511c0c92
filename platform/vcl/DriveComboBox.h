// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Drives.h"
#include "platform/vcl/Control.h"

namespace hizuke {

class TDirectoryListBox;

// The drive selector. Choosing a drive moves its folder list to that drive's current folder;
// when the folder list moves to another drive, the selector follows.
class TDriveComboBox : public TControl {
 public:
  static constexpr std::string_view ClassName = "TDriveComboBox";
  using TControl::TControl;
  // Reads the machine's drives and shows the current folder's.
  void Loaded(const TControlDesign& design) override;
  void Bind(const TControlDesign& design) override;

  // The chosen drive's root, or "" when none is.
  std::string Drive() const;
  const std::vector<TDrive>& Drives() const { return drives_; }
  TDirectoryListBox* DirList() const { return dirList_; }
  void SetDirList(TDirectoryListBox* dirList);

  // What choosing the row does.
  void ChooseDrive(int row);

 protected:
  virtual void ShowDrives(const std::vector<std::string>& texts) = 0;
  virtual void ShowChosen(int row) = 0;

 private:
  friend class TDirectoryListBox;
  void ShowDriveOf(const std::string& folder);

  std::vector<TDrive> drives_;
  int chosen_ = -1;
  TDirectoryListBox* dirList_ = nullptr;
};

}  // namespace hizuke
