// SPDX-License-Identifier: MIT
#include "engine/RenameRun.h"

#include <algorithm>

#include "engine/CaptureTime.h"
#include "engine/DatedName.h"

namespace hizuke {
namespace {

using FileStep = FileOutcome (*)(RunTime&, const std::string& folder, const std::string& name);

// Runs `body`, then `cleanup`, whether `body` returns or throws.
template <class Body, class Cleanup>
void WithCleanup(Body&& body, Cleanup&& cleanup) {
  try {
    body();
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
}

FileOutcome RenameTo(RunTime& runTime, const std::string& folder, const std::string& name,
                     std::string newName) {
  const bool renamed = runTime.RenameFile(folder + name, folder + newName);
  return {name, std::move(newName), renamed};
}

// The per-file steps in search order, each file's successors up to `readAhead` names on
// hinted to the run-time layer before it.
void RenameAll(RunTime& runTime, RunHost& host, const std::string& folder,
               const std::vector<std::string>& names, FileStep step, std::size_t readAhead) {
  host.BeginProgress(names.size());
  std::size_t hinted = 0;  // names before this one have been hinted, or are being read
  WithCleanup(
      [&] {
        for (std::size_t i = 0; i < names.size(); ++i) {
          for (hinted = std::max(hinted, i + 1); hinted < names.size() && hinted <= i + readAhead;
               ++hinted) {
            runTime.WillRead(folder + names[hinted]);
          }
          host.StepProgress(step(runTime, folder, names[i]));
        }
      },
      [&] { host.EndProgress(); });
}

void Run(RunTime& runTime, RunHost& host, NameTest test, FileStep step, std::size_t readAhead) {
  WithCleanup(
      [&] {
        const std::string folder = MakeRunFolder(host.CurrentFolder(), runTime);
        const std::vector<std::string> names = SelectNames(runTime, folder, test);
        if (!names.empty()) RenameAll(runTime, host, folder, names, step, readAhead);
      },
      [&] { host.RereadFileList(); });
}

}  // namespace

std::string MakeRunFolder(std::string_view folder, const RunTime& runTime) {
  std::string runFolder(folder);
  const char delimiter = runTime.PathDelimiter();
  if (!LastCharIs(runFolder, delimiter, runTime.CharWidth())) runFolder.push_back(delimiter);
  return runFolder;
}

bool IsShortName(std::string_view name) { return name.size() <= 12; }

std::vector<std::string> SelectNames(RunTime& runTime, const std::string& runFolder,
                                     NameTest test) {
  std::vector<std::string> names;
  const std::unique_ptr<FolderSearch> search =
      runTime.FindFirst(runFolder + std::string(RunPattern), faAnyFile);
  std::string name;
  while (names.size() < MaxRunNames && search->Next(name)) {
    if (test(name)) names.push_back(name);
  }
  return names;
}

FileOutcome RenameShortToLong(RunTime& runTime, const std::string& folder,
                              const std::string& name) {
  const CaptureTime capture = ReadCaptureTime(runTime, folder + name);
  return RenameTo(runTime, folder, name, ComposeDatedName(capture.Time, capture.Source, name));
}

FileOutcome RenameLongToShort(RunTime& runTime, const std::string& folder,
                              const std::string& name) {
  return RenameTo(runTime, folder, name, ShortNameOf(name));
}

void RunShortToLong(RunTime& runTime, RunHost& host) {
  Run(runTime, host, IsShortName, RenameShortToLong, ReadAheadNames);
}

void RunLongToShort(RunTime& runTime, RunHost& host) {
  Run(runTime, host, IsDatedName, RenameLongToShort, 0);
}

}  // namespace hizuke
