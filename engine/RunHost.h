// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace hizuke {

// What one file's step did: the entry's name, the name it was given, and whether the file
// system took the rename (a refusal is not an error; the entry just keeps its name).
struct FileOutcome {
  std::string OldName;
  std::string NewName;
  bool Renamed = false;
};

// What a run needs from whoever started it: the window, or the command line.
class RunHost {
 public:
  virtual ~RunHost() = default;
  virtual std::string CurrentFolder() = 0;
  // Called only when there is something to rename; EndProgress follows on every path.
  virtual void BeginProgress(std::size_t count) = 0;
  virtual void StepProgress(const FileOutcome& outcome) = 0;
  virtual void EndProgress() = 0;
  // Called at the end of every run, also one that selected nothing or stopped on an error.
  virtual void RereadFileList() = 0;
};

}  // namespace hizuke
