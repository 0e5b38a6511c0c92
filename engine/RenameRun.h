// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CaptureTime.h"
#include "engine/RunHost.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

inline constexpr std::size_t MaxRunNames = 5001;
inline constexpr std::string_view RunPattern = "*.jpg";
// While "Short to Long" works on one file, the run-time layer is told of the next this many,
// so that their bytes can be on their way from a slow device meanwhile.
inline constexpr std::size_t ReadAheadNames = 8;

// The folder with exactly one trailing delimiter. Looks at the last character, not the last
// byte, so a double-byte character ending in the delimiter's byte is left alone.
std::string MakeRunFolder(std::string_view folder, const RunTime& runTime);

using NameTest = bool (*)(std::string_view name);

// Names of at most 12 bytes, whatever their characters.
bool IsShortName(std::string_view name);

// The entries of `runFolder` matching the run pattern that pass `test`, in search order,
// at most MaxRunNames of them: the search stops as soon as the list is full. The entries that
// fail the test until then go to `host`, if given.
std::vector<std::string> SelectNames(RunTime& runTime, const std::string& runFolder, NameTest test,
                                     RunHost* host = nullptr);

// The per-file steps. Each raises what ReadCaptureTime raises; a refused rename is only
// reported in the outcome.
FileOutcome RenameShortToLong(RunTime& runTime, const std::string& folder, const std::string& name,
                              ExifUse exif = ExifUse::Ignore);
FileOutcome RenameLongToShort(RunTime& runTime, const std::string& folder, const std::string& name);

// The two runs over the host's current folder. An error ends the run at the file that
// raised it, after the progress has ended and the file list has been re-read; it then
// goes on to the host's caller, once the host has been told which name raised it.
void RunShortToLong(RunTime& runTime, RunHost& host);
// The same, asking files without a time tag for their EXIF time as `exif` says.
void RunShortToLongUsing(RunTime& runTime, RunHost& host, ExifUse exif);
void RunLongToShort(RunTime& runTime, RunHost& host);

}  // namespace hizuke
