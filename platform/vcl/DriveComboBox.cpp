// SPDX-License-Identifier: MIT
#include "platform/vcl/DriveComboBox.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Listings.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/Form.h"

namespace hizuke {

// Keeps a drive selector and a folder list in step. Loaded fills drives_, whose indexes serve as
// row numbers, and Bind then links the two controls in both directions. ChooseDrive moves the
// folder list, whose SetDirectory calls back into ShowDriveOf; that changes the selection without
// touching the folder, so the exchange ends there.
void TDriveComboBox::Loaded(const TControlDesign&) {
  drives_ = MountedDrives(Owner().Files());
  std::vector<std::string> texts;
  for (const TDrive& drive : drives_) {
    texts.push_back(drive.Label.empty() ? drive.Root : drive.Root + " [" + drive.Label + "]");
  }
  ShowDrives(texts);
  ShowDriveOf(Owner().Files().CurrentDirectory());
}

void TDriveComboBox::Bind(const TControlDesign& design) {
  const std::string_view dirList = design.Setting("DirList");
  if (dirList.empty()) return;
  auto* list = Owner().FindControl<TDirectoryListBox>(dirList);
  if (list == nullptr) throw EDesignError(Name() + ": no folder list " + std::string(dirList));
  SetDirList(list);
}

std::string TDriveComboBox::Drive() const {
  return chosen_ < 0 ? std::string() : drives_[static_cast<std::size_t>(chosen_)].Root;
}

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList) {
  // The previous folder list must drop its pointer, or its SetDirectory would go on moving this
  // selector.
  if (dirList_ != nullptr) dirList_->driveCombo_ = nullptr;
  dirList_ = dirList;
  if (dirList_ == nullptr) return;
  dirList_->driveCombo_ = this;
  ShowDriveOf(dirList_->Directory());
}

// A drive whose volume does not answer in time leaves the folder list where it was, and the
// box shows that folder's drive again.
void TDriveComboBox::ChooseDrive(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= drives_.size()) return;
  chosen_ = row;
  ShowChosen(row);
  const std::string& root = drives_[static_cast<std::size_t>(row)].Root;
  if (dirList_ == nullptr) return;
  try {
    dirList_->SetDirectory(ReadDriveFolder(Owner().Files(), root));
  } catch (const EInOutError&) {
    ShowDriveOf(dirList_->Directory());
    throw;
  }
}

// A folder whose drive root is not in drives_ matches no row and leaves the previous choice
// standing.
void TDriveComboBox::ShowDriveOf(const std::string& folder) {
  const std::string root = DriveRootOf(folder);
  for (std::size_t row = 0; row < drives_.size(); ++row) {
    if (drives_[row].Root == root) {
      chosen_ = static_cast<int>(row);
      ShowChosen(chosen_);
    }
  }
}

}  // namespace hizuke
