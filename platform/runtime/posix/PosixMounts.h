// SPDX-License-Identifier: MIT
#pragma once

// What is mounted where, from the kernel's mount table alone (/proc/self/mountinfo). Reading
// the table asks no file system anything, so a mount whose server or daemon does not answer
// cannot hold the reader up, as a stat() or statfs() of its mount point would.

#include <string>
#include <string_view>
#include <vector>

namespace hizuke::posix {

struct MountEntry {
  std::string Point;   // where it is mounted, as a path from the process's root
  std::string Type;    // "ext4", "nfs4", "fuse", "fuse.sshfs", ...
  std::string Source;  // the device or share: "/dev/sda1", "server:/export", ...
};

// Whether `path` is `folder` itself or lies below it: "/mnt/a" holds "/mnt/a/b", not "/mnt/ab".
bool IsWithin(std::string_view folder, std::string_view path);

// The mounts that a path lookup can reach, from the text of a mountinfo table, in the
// table's order. A mount covered by another (mounted on the same point, or on a folder above
// its point, after it) is left out, since no path leads into it; so is a line that is not in
// the table's format.
std::vector<MountEntry> ReachableMounts(std::string_view mountInfo);

// The table of the calling process's mount namespace; "" when it cannot be read.
std::string ReadMountTable();

// The mount that holds `path`: the one with the longest mount point that is `path` itself
// or a folder above it (IsWithin); nullptr for none. Paths only: a bind mount and its source are
// two mounts with two points, and no file system is asked which it is.
const MountEntry* MountHolding(const std::vector<MountEntry>& mounts, std::string_view path);

// The volume label a link in /dev/disk/by-label is named after: udev writes a space as
// "\x20", a "/" as "\x2f", and so on.
std::string LabelFromLinkName(std::string_view name);

}  // namespace hizuke::posix
