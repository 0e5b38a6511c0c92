// SPDX-License-Identifier: MIT
// The drives of a Linux machine are its mounted volumes, reached through their mount points.
#include <QStorageInfo>
#include <algorithm>

#include "platform/runtime/RunTime.h"
#include "platform/vcl/Drives.h"
#include "platform/vcl/qt/QtText.h"

namespace hizuke {
namespace {

// Block devices and network shares; not the kernel's own file systems such as proc or tmpfs.
bool HoldsRealFiles(const QStorageInfo& volume) {
  static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
  return volume.device().startsWith('/') || network.contains(volume.fileSystemType());
}

TDrive DriveOf(const QStorageInfo& volume) {
  return {FromDisplayText(volume.rootPath()), FromDisplayText(volume.name())};
}

}  // namespace

std::string DriveRootOf(const std::string& folder) {
  return FromDisplayText(QStorageInfo(ToDisplayText(folder)).rootPath());
}

std::vector<TDrive> MountedDrives(RunTime& runTime) {
  const std::string currentRoot = DriveRootOf(runTime.CurrentDirectory());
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

// A volume has no current folder of its own: the process's, when it lies on the volume.
std::string DriveCurrentFolder(RunTime& runTime, const std::string& root) {
  const std::string current = runTime.CurrentDirectory();
  return DriveRootOf(current) == root ? current : root;
}

std::string PathRoot(const std::string&) { return "/"; }

}  // namespace hizuke
