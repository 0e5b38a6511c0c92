// SPDX-License-Identifier: MIT
#include "engine/RenameRun.h"

#include <functional>

#include "engine/DatedName.h"

namespace hizuke {
namespace {

using FileStep = std::function<FileOutcome(const std::string& name)>;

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
  RenameResult result = runTime.RenameFile(folder + name, folder + newName);
  return {name, std::move(newName), result.Renamed, std::move(result.Reason), std::nullopt};
}

void RenameAll(RunHost& host, const std::vector<std::string>& names, const FileStep& step) {
  host.BeginProgress(names.size());
  WithCleanup(
      [&] {
        for (const std::string& name : names) {
          try {
            host.StepProgress(step(name));
          } catch (...) {
            host.StoppedAt(name);
            throw;
          }
        }
      },
      [&] { host.EndProgress(); });
}

void Run(RunTime& runTime, RunHost& host, NameTest test,
         const std::function<FileStep(const std::string& folder)>& stepIn) {
  WithCleanup(
      [&] {
        const std::string folder = MakeRunFolder(host.CurrentFolder(), runTime);
        const std::vector<std::string> names = SelectNames(runTime, folder, test);
        if (!names.empty()) RenameAll(host, names, stepIn(folder));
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

FileOutcome RenameShortToLong(RunTime& runTime, const std::string& folder, const std::string& name,
                              ExifUse exif) {
  const CaptureTime capture = ReadCaptureTime(runTime, folder + name, exif);
  FileOutcome outcome =
      RenameTo(runTime, folder, name, ComposeDatedName(capture.Time, capture.Source, name));
  outcome.Source = capture.Source;
  return outcome;
}

FileOutcome RenameLongToShort(RunTime& runTime, const std::string& folder,
                              const std::string& name) {
  return RenameTo(runTime, folder, name, ShortNameOf(name));
}

void RunShortToLong(RunTime& runTime, RunHost& host) {
  RunShortToLongUsing(runTime, host, ExifUse::Ignore);
}

void RunShortToLongUsing(RunTime& runTime, RunHost& host, ExifUse exif) {
  Run(runTime, host, IsShortName, [&](const std::string& folder) {
    return [&runTime, folder, exif](const std::string& name) {
      return RenameShortToLong(runTime, folder, name, exif);
    };
  });
}

void RunLongToShort(RunTime& runTime, RunHost& host) {
  Run(runTime, host, IsDatedName, [&](const std::string& folder) {
    return [&runTime, folder](const std::string& name) {
      return RenameLongToShort(runTime, folder, name);
    };
  });
}

}  // namespace hizuke
