// SPDX-License-Identifier: MIT
#include "engine/RenameRun.h"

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

void RenameAll(RunTime& runTime, RunHost& host, const std::string& folder,
               const std::vector<std::string>& names, FileStep step) {
  host.BeginProgress(names.size());
  WithCleanup(
      [&] {
        for (const std::string& name : names) host.StepProgress(step(runTime, folder, name));
      },
      [&] { host.EndProgress(); });
}

void Run(RunTime& runTime, RunHost& host, NameTest test, FileStep step) {
  WithCleanup(
      [&] {
        const std::string folder = MakeRunFolder(host.CurrentFolder(), runTime);
        const std::vector<std::string> names = SelectNames(runTime, folder, test);
        if (!names.empty()) RenameAll(runTime, host, folder, names, step);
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
  Run(runTime, host, IsShortName, RenameShortToLong);
}

void RunLongToShort(RunTime& runTime, RunHost& host) {
  Run(runTime, host, IsDatedName, RenameLongToShort);
}

}  // namespace hizuke
