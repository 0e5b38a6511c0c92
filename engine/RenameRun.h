// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/CaptureTime.h"
#include "engine/Companions.h"
#include "engine/RunHost.h"
#include "engine/RunOptions.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

inline constexpr std::size_t MaxRunNames = 5001;
// While "Short to Long" works on one file, the run-time layer is told of the next this many,
// so that their bytes can be on their way from a slow device meanwhile.
inline constexpr std::size_t ReadAheadNames = 8;

enum class RunKind { ShortToLong, LongToShort };

// Takes the run lock of an opened folder for a run: at once when no other run holds it, else
// as the host's WaitForFolder waits. True once this run holds it; false when the host gave
// up, and the run is to rename nothing.
bool HoldForRun(Folder& folder, RunHost& host);

// The folder's entries matching the options' patterns that pass the kind's test, in search
// order, at most MaxRunNames of them: the search stops as soon as the list is full. The
// entries that fail the test until then, and those the folder cannot name (Folder::CanName),
// go to `host`, if given; those that `host` tried before (RunHost::TriedBefore) are passed
// over, so that the list holds only names new to it.
std::vector<std::string> SelectNames(Folder& folder, RunKind kind, const RunOptions& options,
                                     RunHost* host = nullptr);

// The per-file steps, on one entry of the run's folder. Each raises what ReadCaptureTime
// raises; a refused rename is only reported in the outcome. Given the folder's companions,
// a picture is renamed with them, as one group (RenameGroup).
FileOutcome RenameShortToLong(Folder& folder, const std::string& name,
                              const RunOptions& options = {}, CompanionIndex* companions = nullptr);
FileOutcome RenameLongToShort(Folder& folder, const std::string& name,
                              const RunOptions& options = {}, CompanionIndex* companions = nullptr);

// One run on a folder this run holds (HoldForRun): selects the names, and when there are
// any, lists the folder once for their companions if the options ask, and shows progress
// while each is given to the kind's per-file step. An error ends the run at the file that
// raised it, unless the host goes on past it (GoesOnAfter); a folder that is no longer the one
// opened (EFolderChanged) ends it whatever the host says. The progress has ended when the
// error goes on to the caller.
void Run(Folder& folder, RunHost& host, RunKind kind, const RunOptions& options = {});

// The two runs over the host's current folder: open it, hold it for the run, Run, and have
// the file list re-read at the end on every path, also when the folder cannot be opened or
// the host gives up waiting for it.
void RunShortToLong(RunTime& runTime, RunHost& host, const RunOptions& options = {});
void RunLongToShort(RunTime& runTime, RunHost& host, const RunOptions& options = {});

}  // namespace hizuke
