// SPDX-License-Identifier: MIT
#pragma once

// The machine's drives, as the drive and folder lists need them: one implementation per OS
// (posix/PosixDrives.cpp, win32/Win32Drives.cpp), chosen when the program is linked. The
// shape of the paths that lead into them is in Paths.h.

#include <string>
#include <vector>

namespace hizuke {

class RunTime;

// One drive (a mounted volume) as the drive list shows it.
struct TDrive {
  std::string Root;   // the drive's root folder
  std::string Label;  // its volume label, when it has one
};

// The machine's drives, in order of their roots; the drive of the current folder is always
// among them. Never waits on a drive: none is asked whether it is ready, so a volume that
// does not answer (a stale share, a hung FUSE daemon) is listed all the same, and only
// opening it finds out. Where the labels come from the volumes themselves (Windows), they are
// asked for with a bound (VolumePatience), and a drive that does not answer has none.
std::vector<TDrive> MountedDrives(RunTime& runTime);

// The root of the drive that holds the folder, found from the path alone (no drive is
// asked); "" when the path lies on none.
std::string DriveRootOf(const std::string& folder);

// The folder a drive opens at: that drive's current folder, or its root when it has none
// that is a folder now.
std::string DriveCurrentFolder(RunTime& runTime, const std::string& root);

}  // namespace hizuke
