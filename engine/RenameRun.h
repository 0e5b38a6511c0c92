// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CaptureTime.h"
#include "engine/RunHost.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

inline constexpr std::size_t MaxRunNames = 5001;
inline constexpr std::string_view RunPattern = "*.jpg";
// While "Short to Long" works on one file, the run-time layer is told of the next this many,
// so that their bytes can be on their way from a slow device meanwhile.
inline constexpr std::size_t ReadAheadNames = 8;

// The run folder, opened and locked for runs: another run on it, from this program or
// another, waits until the object goes, and this one waits for any that holds it now, as
// `host` waits for it (RunHost::WaitForFolder). Nothing, with the reason in `why` when it is
// given, when the folder cannot be opened; nothing, too, when the host gives up the wait.
std::unique_ptr<Folder> HoldRunFolder(RunTime& runTime, const std::string& runFolder, RunHost& host,
                                      std::string* why = nullptr);

using NameTest = bool (*)(std::string_view name);

// Names of at most 12 bytes, whatever their characters.
bool IsShortName(std::string_view name);

// The folder's entries matching the run pattern that pass `test`, in search order, at most
// MaxRunNames of them: the search stops as soon as the list is full. The entries that fail
// the test until then go to `host`, if given.
std::vector<std::string> SelectNames(Folder& folder, NameTest test, RunHost* host = nullptr);

// The per-file steps, on one entry of the run's folder. Each raises what ReadCaptureTime
// raises; a refused rename is only reported in the outcome.
FileOutcome RenameShortToLong(Folder& folder, const std::string& name,
                              ExifUse exif = ExifUse::Ignore);
FileOutcome RenameLongToShort(Folder& folder, const std::string& name);

// The two runs over the host's current folder, held for the run. An error ends the run at
// the file that raised it, after the progress has ended and the file list has been re-read;
// it then goes on to the host's caller, once the host has been told which name raised it.
void RunShortToLong(RunTime& runTime, RunHost& host);
// The same, asking files without a time tag for their EXIF time as `exif` says.
void RunShortToLongUsing(RunTime& runTime, RunHost& host, ExifUse exif);
void RunLongToShort(RunTime& runTime, RunHost& host);

// The same runs on a folder the caller holds (HoldRunFolder), for one that runs more than
// once on it and looks at it in between.
void RunShortToLongIn(Folder& folder, RunHost& host, ExifUse exif);
void RunLongToShortIn(Folder& folder, RunHost& host);

}  // namespace hizuke
