// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/DatedName.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

// One member of a picture's group: its name beside the picture's old name, and beside its new.
struct CompanionMove {
  std::string OldName;
  std::string NewName;
};

// A companion left under the other kind of name than its picture's: a rename back after the
// group failed, or after the picture, was refused.
struct ApartCompanion {
  std::string Name;    // the name it has
  std::string Wanted;  // the name it was to get
  Refusal Why = Refusal::Other;
};

// What one file's step did: the entry's name, the name it was given, and whether the file
// system took the rename (a refusal is not an error; the entry just keeps its name, and
// Refused says why, as the run-time layer has it). A picture renamed with its companions
// renames or keeps them all: Refused is then the group's.
struct FileOutcome {
  std::string OldName;
  std::string NewName;
  std::optional<Refusal> Refused;  // nothing: renamed
  bool Renamed() const { return !Refused; }
  std::optional<TimeSource> Source;  // where the time in the new name came from, if it has one
  std::uint64_t BytesRead = 0;       // how much of the file the step read
  // The picture's companions: those this step renamed with it, or, when it was kept, every
  // one that keeps its name with it.
  std::vector<CompanionMove> Companions = {};
  // When a companion's rename stopped the group: the name the refusal is about (the new name
  // that is taken, else the companion's own).
  std::optional<std::string> StoppedBy = {};
  // Entries that carry this picture's name and another picture's: left alone.
  std::vector<std::string> Ambiguous = {};
  // Entries that would go with it and that the folder cannot name: left alone.
  std::vector<std::string> Unnamed = {};
  std::vector<ApartCompanion> Apart = {};
};

// What a run needs from whoever started it: the window, or the command line.
class RunHost {
 public:
  virtual ~RunHost() = default;
  virtual std::string CurrentFolder() = 0;
  // Another run holds the folder (in this program or another): this one waits for it to end.
  // Told by the default WaitForFolder, once, before its wait, with the folder's path.
  virtual void WaitingForFolder(const std::string& folder) { static_cast<void>(folder); }
  // Another run holds `folder`'s run lock. Waits until this run holds it and returns true, or
  // gives up and returns false: the run then renames nothing; the file list is still re-read.
  // This default tells WaitingForFolder, then waits in Folder::LockForRun.
  virtual bool WaitForFolder(Folder& folder) {
    WaitingForFolder(folder.Path());
    folder.LockForRun();
    return true;
  }
  // Called only when there is something to rename; EndProgress follows on every path.
  virtual void BeginProgress(std::size_t count) = 0;
  virtual void StepProgress(const FileOutcome& outcome) = 0;
  virtual void EndProgress() = 0;
  // The step of `name` failed, before anything else is done: whether the run goes on or ends
  // there. `error` is the run-time layer's error (the file cannot be opened or read, its time
  // cannot be used), or nothing for any other failure, which ends the run whatever the host
  // says. True: the file keeps its name and the run goes on with the next one. False (this
  // default, the window's rule): the run ends there, and the error goes on to the run's
  // caller once EndProgress and RereadFileList have been called.
  virtual bool GoesOnAfter(const std::string& name, const Exception* error) {
    static_cast<void>(name);
    static_cast<void>(error);
    return false;
  }
  // Whether `name` is one that this host's earlier runs selected and did not rename (kept or
  // failed): the run's search passes over it, so that a command that runs again until the
  // folder is done reaches the names behind a batch that all failed, and tries no name
  // twice. This default, the window's one run, tried none.
  virtual bool TriedBefore(const std::string& name) {
    static_cast<void>(name);
    return false;
  }
  // Each name the run's search found and the run does not take, before anything is renamed.
  // A search that stops because the run is full (MaxRunNames) has not told them all.
  virtual void PassedOver(const std::string& name) { static_cast<void>(name); }
  // Called at the end of every run, also one that selected nothing or stopped on an error.
  virtual void RereadFileList() = 0;
};

}  // namespace hizuke
