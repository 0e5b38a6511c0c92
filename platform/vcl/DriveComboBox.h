// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <string>
#include <vector>

#include "Designed.h"

namespace hizuke {

class TDirectoryListBox;

// One mounted volume as the drive list shows it.
struct TDrive {
  std::string Root;   // the volume's root folder
  std::string Label;  // its file-system label, when it has one
};

// The mounted volumes that hold real file systems, in order of their roots; the volume of
// the current folder is always among them.
std::vector<TDrive> MountedDrives();
// The folder a volume opens at: the process's current folder when that lies on the
// volume, else the volume's root.
std::string DriveCurrentFolder(const std::string& root);

// The drive selector. Choosing a drive moves its folder list to that drive's current folder;
// when the folder list moves to another volume, the selector follows.
class TDriveComboBox : public QComboBox, public TDesigned {
  Q_OBJECT

 public:
  explicit TDriveComboBox(QWidget* parent = nullptr);
  void Loaded() override {}
  void Bind(TForm& form) override;

  std::string Drive() const;
  TDirectoryListBox* DirList() const { return dirList_; }
  void SetDirList(TDirectoryListBox* dirList);

  // What choosing the row does.
  void ChooseDrive(int row);

 private:
  void ShowDriveOf(const std::string& folder);

  std::vector<TDrive> drives_;
  TDirectoryListBox* dirList_ = nullptr;
};

}  // namespace hizuke
