// SPDX-License-Identifier: MIT
#pragma once

// What the window's lists read of the drives and folders, each with a bound on how long the
// window waits for a volume: the reads run on a thread of their own (BoundedCall.h), and one
// that has not answered within VolumePatience raises EInOutError with the message of a drive
// that is not ready, so that a hung share or FUSE daemon never holds the window up. The
// run-time layer given must live as long as the process: a read left waiting on a volume
// still uses it when the volume answers. RunTime::Default() does.

#include <chrono>
#include <string>
#include <vector>

namespace hizuke {

class RunTime;

// How long a list waits for a volume before it gives up on it.
inline constexpr std::chrono::milliseconds VolumePatience{2000};

// Whether the path names a folder, and if it does, its subfolders' names in search order:
// hidden ones left out, links to folders in.
struct TSubfolders {
  bool IsFolder = false;
  std::vector<std::string> Names;
};
TSubfolders ReadSubfolders(RunTime& runTime, const std::string& folder);

// The names of the entries in the pattern's folder that match its last part and are of the
// kinds `attributes` admits, in search order. A folder that cannot be searched has none.
std::vector<std::string> ReadNames(RunTime& runTime, const std::string& pattern, int attributes);

// The folder a drive opens at (DriveCurrentFolder, in Drives.h).
std::string ReadDriveFolder(RunTime& runTime, const std::string& root);

}  // namespace hizuke
