// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace hizuke {

class RunTime;

// One drive (a mounted volume) as the drive list shows it.
struct TDrive {
  std::string Root;   // the drive's root folder
  std::string Label;  // its volume label, when it has one
};

// What the drive and folder lists ask of the OS. A seam: one implementation per toolkit's OS
// (qt/QtDrives.cpp, win32/Win32Drives.cpp), chosen when the program is linked.

// The machine's drives, in order of their roots; the drive of the current folder is always
// among them.
std::vector<TDrive> MountedDrives(RunTime& runTime);
// The root of the drive that holds the folder.
std::string DriveRootOf(const std::string& folder);
// The folder a drive opens at: that drive's current folder.
std::string DriveCurrentFolder(RunTime& runTime, const std::string& root);
// The root the path starts at ("/", "C:\"), the folder list's first row; "" when it starts at none.
std::string PathRoot(const std::string& path);

}  // namespace hizuke
