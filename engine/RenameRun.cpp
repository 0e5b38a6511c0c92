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

FileOutcome RenameTo(Folder& folder, const std::string& name, std::string newName) {
  RenameResult result = folder.RenameFile(name, newName);
  return {name, std::move(newName), result.Renamed, std::move(result.Reason), std::nullopt};
}

// The per-file steps in search order, each file's successors up to `readAhead` names on
// hinted to the run-time layer before it.
void RenameAll(Folder& folder, RunHost& host, const std::vector<std::string>& names,
               const FileStep& step, std::size_t readAhead) {
  host.BeginProgress(names.size());
  std::size_t hinted = 0;  // names before this one have been hinted, or are being read
  WithCleanup(
      [&] {
        for (std::size_t i = 0; i < names.size(); ++i) {
          for (hinted = std::max(hinted, i + 1); hinted < names.size() && hinted <= i + readAhead;
               ++hinted) {
            folder.WillRead(names[hinted]);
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

// One run on a held folder, the file list re-read at its end on every path.
void RunOn(Folder& folder, RunHost& host, NameTest test, const FileStep& step,
           std::size_t readAhead) {
  WithCleanup(
      [&] {
        const std::vector<std::string> names = SelectNames(folder, test, &host);
        if (!names.empty()) RenameAll(folder, host, names, step, readAhead);
      },
      [&] { host.RereadFileList(); });
}

// The run on the host's current folder, held for the run's length. A folder that cannot be
// opened has nothing to rename; the file list is re-read all the same.
void RunOnCurrentFolder(RunTime& runTime, RunHost& host,
                        const std::function<void(Folder&)>& runIn) {
  std::unique_ptr<Folder> folder;
  WithCleanup(
      [&] { folder = HoldRunFolder(runTime, MakeRunFolder(host.CurrentFolder(), runTime), host); },
      [&] {
        if (folder == nullptr) host.RereadFileList();
      });
  if (folder != nullptr) runIn(*folder);
}

}  // namespace

std::unique_ptr<Folder> HoldRunFolder(RunTime& runTime, const std::string& runFolder, RunHost& host,
                                      std::string* why) {
  std::unique_ptr<Folder> folder = runTime.OpenFolder(runFolder, why);
  if (folder != nullptr && !folder->TryLockForRun() && !host.WaitForFolder(*folder)) {
    return nullptr;  // the host gave up waiting: nothing is renamed
  }
  return folder;
}

bool IsShortName(std::string_view name) { return name.size() <= 12; }

std::vector<std::string> SelectNames(Folder& folder, NameTest test, RunHost* host) {
  std::vector<std::string> names;
  const std::unique_ptr<FolderSearch> search = folder.FindFirst(std::string(RunPattern), faAnyFile);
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

FileOutcome RenameShortToLong(Folder& folder, const std::string& name, ExifUse exif) {
  const CaptureTime capture = ReadCaptureTime(folder, name, exif);
  FileOutcome outcome =
      RenameTo(folder, name, ComposeDatedName(capture.Time, capture.Source, name));
  outcome.Source = capture.Source;
  outcome.BytesRead = capture.BytesRead;
  return outcome;
}

FileOutcome RenameLongToShort(Folder& folder, const std::string& name) {
  return RenameTo(folder, name, ShortNameOf(name));
}

void RunShortToLong(RunTime& runTime, RunHost& host) {
  RunShortToLongUsing(runTime, host, ExifUse::Ignore);
}

void RunShortToLongUsing(RunTime& runTime, RunHost& host, ExifUse exif) {
  RunOnCurrentFolder(runTime, host, [&](Folder& folder) { RunShortToLongIn(folder, host, exif); });
}

void RunLongToShort(RunTime& runTime, RunHost& host) {
  RunOnCurrentFolder(runTime, host, [&](Folder& folder) { RunLongToShortIn(folder, host); });
}

void RunShortToLongIn(Folder& folder, RunHost& host, ExifUse exif) {
  RunOn(
      folder, host, IsShortName,
      [&](const std::string& name) { return RenameShortToLong(folder, name, exif); },
      ReadAheadNames);
}

void RunLongToShortIn(Folder& folder, RunHost& host) {
  RunOn(
      folder, host, IsDatedName,
      [&](const std::string& name) { return RenameLongToShort(folder, name); }, 0);
}

}  // namespace hizuke
