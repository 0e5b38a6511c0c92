// SPDX-License-Identifier: MIT
#include "engine/RenameRun.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "engine/DatedName.h"
#include "engine/GroupRename.h"
#include "platform/runtime/Wildcard.h"

namespace hizuke {
namespace {

// Calls one of the host's closing calls (EndProgress, RereadFileList) when it goes, on every
// path out of the scope. When that call fails while an error is already on its way out, the
// first error wins: the one that ended the run is the one to show, and the closing call's
// is dropped. On a path without an error, the closing call's error goes to the caller.
template <void (RunHost::*Closing)()>
class ClosingCall {
 public:
  explicit ClosingCall(RunHost& host) : host_(host), errorsBefore_(std::uncaught_exceptions()) {}
  ClosingCall(const ClosingCall&) = delete;
  ClosingCall& operator=(const ClosingCall&) = delete;
  ~ClosingCall() noexcept(false) {
    if (std::uncaught_exceptions() == errorsBefore_) {
      (host_.*Closing)();
      return;
    }
    try {
      (host_.*Closing)();
    } catch (...) {  // the first error wins
    }
  }

 private:
  RunHost& host_;
  int errorsBefore_;
};

// The host's current folder, opened and held from construction to the end of the run; the
// file list is re-read when this goes, while the folder is still held. Nothing to run on when
// the folder cannot be opened or the host gave up waiting for it.
class HeldRunFolder {
 public:
  HeldRunFolder(RunTime& runTime, RunHost& host) : reread_(host) {
    OpenedFolder opened = runTime.OpenFolder(MakeRunFolder(host.CurrentFolder(), runTime));
    if (opened && HoldForRun(*opened, host)) folder_ = opened.Take();
  }

  explicit operator bool() const { return folder_ != nullptr; }
  Folder& operator*() const { return *folder_; }

 private:
  std::unique_ptr<Folder> folder_;  // before reread_: it goes after the re-read
  ClosingCall<&RunHost::RereadFileList> reread_;
};

FileOutcome RenameTo(Folder& folder, const std::string& name, std::string newName) {
  RenameResult result = folder.RenameFile(name, newName);
  return {name, std::move(newName), result.Refused, std::nullopt};
}

// Tells the run-time layer of the names after the `at`th, up to `ahead` names on, that it
// has not been told of yet (`hinted` counts the names told or being read). A HEIF file is
// not: the layer would fetch all of it, and its reader wants a few kilobytes.
void HintNext(Folder& folder, const std::vector<std::string>& names, std::size_t at,
              std::size_t ahead, std::size_t& hinted, const RunOptions& options) {
  for (hinted = std::max(hinted, at + 1); hinted < names.size() && hinted <= at + ahead; ++hinted) {
    if (!options.ReadsAsHeif(names[hinted])) folder.WillRead(names[hinted]);
  }
}

CaptureTime CaptureTimeOf(Folder& folder, const std::string& name, const RunOptions& options) {
  if (options.ReadsAsHeif(name)) return ReadHeifCaptureTime(folder, name, options.Exif);
  return ReadCaptureTime(folder, name, options.Exif);
}

}  // namespace

bool HoldForRun(Folder& folder, RunHost& host) {
  return folder.TryLockForRun() || host.WaitForFolder(folder);
}

// Counts bytes, not characters; 12 is the length of an 8.3 name such as "DSC_0001.jpg". A dated
// name has at least 21 bytes, so no name passes both tests.
bool IsShortName(std::string_view name) { return name.size() <= 12; }

bool RunOptions::ReadsAsHeif(std::string_view name) const {
  return std::any_of(HeifPatterns.begin(), HeifPatterns.end(),
                     [&](const std::string& pattern) { return MatchesMask(name, pattern); });
}

void AddHeifPictures(RunOptions& options) {
  for (const std::string_view pattern : HeifPicturePatterns) {
    options.Patterns.emplace_back(pattern);
    options.HeifPatterns.emplace_back(pattern);
  }
}

bool IsUndatedName(std::string_view name) { return !IsDatedShape(name); }

std::vector<std::string> SelectNames(Folder& folder, RunKind kind, const RunOptions& options,
                                     RunHost* host) {
  const NameTest test = kind == RunKind::ShortToLong ? options.ShortNames : options.DatedNames;
  std::vector<std::string> names;
  for (const std::string& pattern : options.Patterns) {
    if (names.size() == MaxRunNames) break;
    const std::unique_ptr<FolderSearch> search = folder.FindFirst(pattern, faAnyFile);
    std::string name;
    while (names.size() < MaxRunNames && search->Next(name)) {
      // An entry the folder cannot name would stop "Short to Long" at its open and be kept by
      // "Long to Short": it is passed over, as a name that fails the test is.
      if (folder.CanName(name) && test(name)) {
        if (host == nullptr || !host->TriedBefore(name)) names.push_back(name);
      } else if (host != nullptr) {
        host->PassedOver(name);
      }
    }
  }
  return names;
}

FileOutcome RenameShortToLong(Folder& folder, const std::string& name, const RunOptions& options,
                              CompanionIndex* companions) {
  const CaptureTime capture = CaptureTimeOf(folder, name, options);
  const TDateTime time = ShiftedTime(capture.Time, options.ShiftMinutes);
  std::string newName = ComposeDatedName(time, capture.Source, name);
  const PrefixChange dating{std::string(), newName.substr(0, DatedPrefixLength)};
  FileOutcome outcome = companions == nullptr
                            ? RenameTo(folder, name, std::move(newName))
                            : RenameGroup(folder, *companions, name, newName, dating);
  outcome.Source = capture.Source;
  outcome.BytesRead = capture.BytesRead;
  return outcome;
}

FileOutcome RenameLongToShort(Folder& folder, const std::string& name, const RunOptions& options,
                              CompanionIndex* companions) {
  std::string newName = options.RestoredName(name);
  // A name restored only in part (the window's 13 bytes of a longer one) has no whole name
  // for its companions to follow.
  if (companions == nullptr || newName != UndatedNameOf(name)) {
    return RenameTo(folder, name, std::move(newName));
  }
  return RenameGroup(folder, *companions, name, newName,
                     {name.substr(0, DatedPrefixLength), std::string()});
}

void Run(Folder& folder, RunHost& host, RunKind kind, const RunOptions& options) {
  const std::vector<std::string> names = SelectNames(folder, kind, options, &host);
  if (names.empty()) return;
  std::optional<CompanionIndex> companions;
  if (options.Companions) companions.emplace(folder, options.Patterns, names);
  CompanionIndex* index = companions ? &*companions : nullptr;
  host.BeginProgress(names.size());
  const ClosingCall<&RunHost::EndProgress> endProgress(host);
  // Taking the dates off reads nothing, so there is nothing to read ahead.
  const std::size_t ahead = kind == RunKind::ShortToLong ? ReadAheadNames : 0;
  std::size_t hinted = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    HintNext(folder, names, i, ahead, hinted, options);
    FileOutcome outcome;
    try {
      outcome = kind == RunKind::ShortToLong ? RenameShortToLong(folder, names[i], options, index)
                                             : RenameLongToShort(folder, names[i], options, index);
    } catch (const EFolderChanged&) {
      // Every step after it would reach the other folder: no host goes on past it.
      host.GoesOnAfter(names[i], nullptr);
      throw;
    } catch (const Exception& error) {
      if (host.GoesOnAfter(names[i], &error)) continue;
      throw;
    } catch (...) {
      host.GoesOnAfter(names[i], nullptr);
      throw;
    }
    host.StepProgress(outcome);
  }
}

void RunShortToLong(RunTime& runTime, RunHost& host, const RunOptions& options) {
  const HeldRunFolder folder(runTime, host);
  if (folder) Run(*folder, host, RunKind::ShortToLong, options);
}

void RunLongToShort(RunTime& runTime, RunHost& host, const RunOptions& options) {
  const HeldRunFolder folder(runTime, host);
  if (folder) Run(*folder, host, RunKind::LongToShort, options);
}

}  // namespace hizuke
