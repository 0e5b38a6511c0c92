// SPDX-License-Identifier: MIT
#include "engine/RenameRun.h"

#include <algorithm>
#include <functional>
#include <optional>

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

// The per-file steps in search order, each file's successors up to `readAhead` names on
// hinted to the run-time layer before it.
void RenameAll(RunTime& runTime, RunHost& host, const std::string& folder,
               const std::vector<std::string>& names, const FileStep& step, std::size_t readAhead) {
  host.BeginProgress(names.size());
  std::size_t hinted = 0;  // names before this one have been hinted, or are being read
  WithCleanup(
      [&] {
        for (std::size_t i = 0; i < names.size(); ++i) {
          for (hinted = std::max(hinted, i + 1); hinted < names.size() && hinted <= i + readAhead;
               ++hinted) {
            runTime.WillRead(folder + names[hinted]);
          }
          std::optional<FileOutcome> outcome;
          try {
            outcome = step(names[i]);
          } catch (const Exception& error) {
            if (host.GoesOnAfter(names[i], error)) continue;
            host.StoppedAt(names[i]);
            throw;
          } catch (...) {
            host.StoppedAt(names[i]);
            throw;
          }
          host.StepProgress(*outcome);
        }
      },
      [&] { host.EndProgress(); });
}

void Run(RunTime& runTime, RunHost& host, NameTest test,
         const std::function<FileStep(const std::string& folder)>& stepIn, std::size_t readAhead) {
  WithCleanup(
      [&] {
        const std::string folder = MakeRunFolder(host.CurrentFolder(), runTime);
        const std::vector<std::string> names = SelectNames(runTime, folder, test, &host);
        if (!names.empty()) RenameAll(runTime, host, folder, names, stepIn(folder), readAhead);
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

std::vector<std::string> SelectNames(RunTime& runTime, const std::string& runFolder, NameTest test,
                                     RunHost* host) {
  std::vector<std::string> names;
  const std::unique_ptr<FolderSearch> search =
      runTime.FindFirst(runFolder + std::string(RunPattern), faAnyFile);
  std::string name;
  while (names.size() < MaxRunNames && search->Next(name)) {
    if (test(name)) {
      names.push_back(name);
    } else if (host != nullptr) {
      host->PassedOver(name);
    }
  }
  return names;
}

FileOutcome RenameShortToLong(RunTime& runTime, const std::string& folder, const std::string& name,
                              ExifUse exif) {
  const CaptureTime capture = ReadCaptureTime(runTime, folder + name, exif);
  FileOutcome outcome =
      RenameTo(runTime, folder, name, ComposeDatedName(capture.Time, capture.Source, name));
  outcome.Source = capture.Source;
  outcome.BytesRead = capture.BytesRead;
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
  Run(
      runTime, host, IsShortName,
      [&](const std::string& folder) {
        return [&runTime, folder, exif](const std::string& name) {
          return RenameShortToLong(runTime, folder, name, exif);
        };
      },
      ReadAheadNames);
}

void RunLongToShort(RunTime& runTime, RunHost& host) {
  Run(
      runTime, host, IsDatedName,
      [&](const std::string& folder) {
        return [&runTime, folder](const std::string& name) {
          return RenameLongToShort(runTime, folder, name);
        };
      },
      0);
}

}  // namespace hizuke
