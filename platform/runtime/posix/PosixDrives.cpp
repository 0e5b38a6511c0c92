// SPDX-License-Identifier: MIT
// The drives of a Linux machine are its mounted volumes, reached through their mount points
// and known from the kernel's mount table alone: nothing here asks a mount for its status,
// so a share or a FUSE daemon that does not answer cannot hold the drive list up.
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/runtime/Drives.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixMounts.h"

namespace hizuke {
namespace {

constexpr char kDelimiter = '/';

// Block devices and network shares; not the kernel's own file systems such as proc or
// tmpfs, nor anything mounted inside the kernel's own trees.
bool HoldsRealFiles(const posix::MountEntry& mount) {
  for (const std::string_view tree : {"/dev", "/proc", "/sys"}) {
    if (posix::IsWithin(tree, mount.Point)) return false;
  }
  static const std::string_view network[] = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
  return mount.Source.starts_with(kDelimiter) ||
         std::find(std::begin(network), std::end(network), mount.Type) != std::end(network);
}

std::string RootIn(const std::vector<posix::MountEntry>& mounts, std::string_view path) {
  if (const posix::MountEntry* mount = posix::MountHolding(mounts, path)) return mount->Point;
  // No table to go by (no /proc): every absolute path is on the root's volume.
  return path.starts_with(kDelimiter) ? std::string(1, kDelimiter) : std::string();
}

std::string CanonicalDevice(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The volume labels by the device they name, from the links udev keeps in /dev: reading
// them touches no mounted file system.
std::map<std::string, std::string> LabelsByDevice() {
  constexpr char kLinks[] = "/dev/disk/by-label/";
  std::map<std::string, std::string> labels;
  const std::unique_ptr<DIR, int (*)(DIR*)> links(opendir(kLinks), closedir);
  if (links == nullptr) return labels;
  while (const dirent* entry = readdir(links.get())) {
    if (entry->d_name[0] == '.') continue;
    const std::string device = CanonicalDevice(kLinks + std::string(entry->d_name));
    if (!device.empty()) labels[device] = posix::LabelFromLinkName(entry->d_name);
  }
  return labels;
}

std::string LabelOf(const std::map<std::string, std::string>& labels,
                    const posix::MountEntry& mount) {
  // Only a device node is resolved: any other source may be a path on another mount.
  if (labels.empty() || !mount.Source.starts_with("/dev/")) return {};
  const auto found = labels.find(CanonicalDevice(mount.Source));
  return found == labels.end() ? std::string() : found->second;
}

}  // namespace

std::vector<TDrive> MountedDrives(RunTime& runTime) {
  const std::vector<posix::MountEntry> mounts = posix::ReachableMounts(posix::ReadMountTable());
  const std::string currentRoot = RootIn(mounts, runTime.CurrentDirectory());
  const std::map<std::string, std::string> labels = LabelsByDevice();
  std::vector<TDrive> drives;
  const auto listed = [&](const std::string& root) {
    return std::any_of(drives.begin(), drives.end(),
                       [&](const TDrive& drive) { return drive.Root == root; });
  };
  for (const posix::MountEntry& mount : mounts) {
    if (!HoldsRealFiles(mount) && mount.Point != "/" && mount.Point != currentRoot) continue;
    if (!listed(mount.Point)) drives.push_back({mount.Point, LabelOf(labels, mount)});
  }
  if (!currentRoot.empty() && !listed(currentRoot)) drives.push_back({currentRoot, ""});
  std::sort(drives.begin(), drives.end(),
            [](const TDrive& a, const TDrive& b) { return a.Root < b.Root; });
  return drives;
}

std::string DriveRootOf(const std::string& folder) {
  return RootIn(posix::ReachableMounts(posix::ReadMountTable()), folder);
}

// A volume has no current folder of its own: the process's, when it lies on the volume.
std::string DriveCurrentFolder(RunTime& runTime, const std::string& root) {
  const std::string current = runTime.CurrentDirectory();
  return DriveRootOf(current) == root ? current : root;
}

std::string PathRoot(std::string_view) { return std::string(1, kDelimiter); }

// UTF-8 has no trail byte that equals "/": the last byte is the last character's.
std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != kDelimiter) path.push_back(kDelimiter);
  path.append(name);
  return path;
}

std::string WithoutTrailingDelimiter(std::string path) {
  while (path.size() > 1 && path.back() == kDelimiter) path.pop_back();
  return path;
}

}  // namespace hizuke
