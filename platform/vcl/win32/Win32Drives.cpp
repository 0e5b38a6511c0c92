// SPDX-License-Identifier: MIT
// The drives of a Windows machine: its drive letters, each with a current folder of its own.
#include <windows.h>

#include <cctype>

#include "platform/runtime/RunTime.h"
#include "platform/vcl/Drives.h"

namespace hizuke {
namespace {

bool StartsWithDrive(const std::string& path) {
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
         path[1] == ':' && path[2] == '\\';
}

std::string VolumeLabel(const std::string& root) {
  // Asking a drive with nothing in it for its label would wait for the medium.
  const UINT type = GetDriveTypeA(root.c_str());
  if (type != DRIVE_FIXED && type != DRIVE_REMOTE && type != DRIVE_RAMDISK) return {};
  char label[MAX_PATH + 1] = {};
  if (!GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                             0)) {
    return {};
  }
  return label;
}

}  // namespace

std::vector<TDrive> MountedDrives(RunTime&) {
  std::string roots(GetLogicalDriveStringsA(0, nullptr) + 1, '\0');
  roots.resize(GetLogicalDriveStringsA(static_cast<DWORD>(roots.size()), roots.data()));
  std::vector<TDrive> drives;
  for (std::size_t at = 0; at < roots.size();) {
    const std::size_t end = roots.find('\0', at);
    const std::string root = roots.substr(at, end - at);
    if (!root.empty()) drives.push_back({root, VolumeLabel(root)});
    at = end == std::string::npos ? roots.size() : end + 1;
  }
  return drives;
}

std::string PathRoot(const std::string& path) {
  if (!StartsWithDrive(path)) return {};
  return std::string{static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':',
                     '\\'};
}

std::string DriveRootOf(const std::string& folder) { return PathRoot(folder); }

// "C:" alone names the drive's current folder.
std::string DriveCurrentFolder(RunTime& runTime, const std::string& root) {
  const std::string drive = root.substr(0, 2);
  char folder[MAX_PATH] = {};
  const DWORD length = GetFullPathNameA(drive.c_str(), sizeof folder, folder, nullptr);
  if (length == 0 || length >= sizeof folder) return root;
  return runTime.DirectoryExists(folder) ? std::string(folder, length) : root;
}

}  // namespace hizuke
