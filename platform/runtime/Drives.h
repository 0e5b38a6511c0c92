// SPDX-License-Identifier: MIT
#pragma once

// The machine's drives and the shape of the paths that lead into them, as the drive and
// folder lists need them: one implementation per OS (posix/PosixDrives.cpp,
// win32/Win32Drives.cpp), chosen when the program is linked. Paths are byte strings in the
// platform's code page; every walk along one goes by characters, so that the trail byte of
// a double-byte character is never taken for a delimiter.

#include <string>
#include <string_view>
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
// opening it finds out.
std::vector<TDrive> MountedDrives(RunTime& runTime);

// The root of the drive that holds the folder, found from the path alone (no drive is
// asked); "" when the path lies on none.
std::string DriveRootOf(const std::string& folder);

// The folder a drive opens at: that drive's current folder, or its root when it has none
// that is a folder now.
std::string DriveCurrentFolder(RunTime& runTime, const std::string& root);

// The root the path starts at ("/", "C:\"), the folder list's first row; "" when it starts
// at none. On POSIX every path lies under "/".
std::string PathRoot(std::string_view path);

// `folder` and `name` joined with exactly one delimiter between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// The path without the delimiters that end it: "/a/b/" and "/a/b" are one folder. A root
// keeps its delimiter.
std::string WithoutTrailingDelimiter(std::string path);

}  // namespace hizuke
