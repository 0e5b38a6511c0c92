// SPDX-License-Identifier: MIT
#include "DriveComboBox.h"

#include <QStorageInfo>
#include <algorithm>

#include "Application.h"
#include "DirectoryListBox.h"
#include "Form.h"
#include "Text.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {
namespace {

std::string RootOf(const std::string& folder) {
  return FromDisplayText(QStorageInfo(ToDisplayText(folder)).rootPath());
}

// Block devices and network shares; not the kernel's own file systems such as proc or tmpfs.
bool HoldsRealFiles(const QStorageInfo& volume) {
  static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
  return volume.device().startsWith('/') || network.contains(volume.fileSystemType());
}

TDrive DriveOf(const QStorageInfo& volume) {
  return {FromDisplayText(volume.rootPath()), FromDisplayText(volume.name())};
}

}  // namespace

std::vector<TDrive> MountedDrives() {
  const std::string currentRoot = RootOf(RunTime::Default().CurrentDirectory());
  std::vector<TDrive> drives;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    TDrive drive = DriveOf(volume);
    if (!HoldsRealFiles(volume) && drive.Root != "/" && drive.Root != currentRoot) continue;
    const auto same = [&](const TDrive& other) { return other.Root == drive.Root; };
    if (std::none_of(drives.begin(), drives.end(), same)) drives.push_back(std::move(drive));
  }
  std::sort(drives.begin(), drives.end(),
            [](const TDrive& a, const TDrive& b) { return a.Root < b.Root; });
  return drives;
}

std::string DriveCurrentFolder(const std::string& root) {
  const std::string current = RunTime::Default().CurrentDirectory();
  return RootOf(current) == root ? current : root;
}

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent), drives_(MountedDrives()) {
  for (const TDrive& drive : drives_) {
    const std::string text =
        drive.Label.empty() ? drive.Root : drive.Root + " [" + drive.Label + "]";
    addItem(ToDisplayText(text));
  }
  ShowDriveOf(RunTime::Default().CurrentDirectory());
  connect(this, &QComboBox::activated, this,
          [this](int row) { CallHandler([&] { ChooseDrive(row); }); });
}

void TDriveComboBox::Bind(TForm& form) {
  const QString dirList = DesignedText(*this, "DirList");
  if (!dirList.isEmpty()) SetDirList(form.findChild<TDirectoryListBox*>(dirList));
}

std::string TDriveComboBox::Drive() const {
  const int row = currentIndex();
  return row < 0 ? std::string() : drives_[static_cast<std::size_t>(row)].Root;
}

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList) {
  if (dirList_ != nullptr) disconnect(dirList_, nullptr, this, nullptr);
  dirList_ = dirList;
  if (dirList_ == nullptr) return;
  connect(dirList_, &TDirectoryListBox::DirectoryChanged, this,
          [this](const std::string& folder) { ShowDriveOf(folder); });
  ShowDriveOf(dirList_->Directory());
}

void TDriveComboBox::ChooseDrive(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= drives_.size()) return;
  setCurrentIndex(row);
  if (dirList_ != nullptr)
    dirList_->SetDirectory(DriveCurrentFolder(drives_[static_cast<std::size_t>(row)].Root));
}

void TDriveComboBox::ShowDriveOf(const std::string& folder) {
  const std::string root = RootOf(folder);
  for (std::size_t row = 0; row < drives_.size(); ++row) {
    if (drives_[row].Root == root) setCurrentIndex(static_cast<int>(row));
  }
}

}  // namespace hizuke
