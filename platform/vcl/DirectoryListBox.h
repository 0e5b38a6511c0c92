// SPDX-License-Identifier: MIT
#pragma once

#include "platform/vcl/ListBox.h"

namespace hizuke {

class TDriveComboBox;
class TFileListBox;

// The classic folder list: one row per folder from the root down to the current folder, then
// the current folder's subfolders. A double click or Enter opens the highlighted folder and
// makes it the current one; a single click only highlights.
class TDirectoryListBox : public TCustomListBox {
 public:
  static constexpr std::string_view ClassName = "TDirectoryListBox";
  using TCustomListBox::TCustomListBox;
  // Opens the process's current folder, or the root when that cannot be listed.
  void Loaded(const TControlDesign& design) override;
  void Bind(const TControlDesign& design) override;

  const std::string& Directory() const { return directory_; }
  // False, and nothing changes, when the path is not a folder; EInOutError, and nothing
  // changes, when its volume does not answer in time (Listings.h).
  bool SetDirectory(const std::string& directory);

  TFileListBox* FileList() const { return fileList_; }
  void SetFileList(TFileListBox* fileList);

  // Opens the folder of that row, as a double click on it does.
  void OpenRow(int row);

 private:
  friend class TDriveComboBox;

  void Rebuild(std::vector<std::string> subfolders);
  void AddAncestors(std::vector<TListRow>& rows);
  void AddSubfolders(std::vector<TListRow>& rows, int level, std::vector<std::string> names);

  std::string directory_;
  std::vector<std::string> rowPaths_;
  TFileListBox* fileList_ = nullptr;
  TDriveComboBox* driveCombo_ = nullptr;
};

}  // namespace hizuke
