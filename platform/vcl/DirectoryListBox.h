// SPDX-License-Identifier: MIT
#pragma once

#include "ListBox.h"

namespace hizuke {

class TFileListBox;

// The classic folder list: one row per folder from the root down to the current folder, then
// the current folder's subfolders. A double click or Enter opens the highlighted folder and
// makes it the current one; a single click only highlights.
class TDirectoryListBox : public TCustomListBox {
  Q_OBJECT

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);
  void Bind(TForm& form) override;

  const std::string& Directory() const { return directory_; }
  // False, and nothing changes, when the path is not a folder.
  bool SetDirectory(const std::string& directory);

  TFileListBox* FileList() const { return fileList_; }
  void SetFileList(TFileListBox* fileList);

  // Opens the folder of that row, as a double click on it does.
  void OpenRow(int row);

 signals:
  void DirectoryChanged(const std::string& directory);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Rebuild();
  void AddAncestors();
  void AddSubfolders(int level);

  std::string directory_;
  std::vector<std::string> rowPaths_;
  TFileListBox* fileList_ = nullptr;
};

}  // namespace hizuke
