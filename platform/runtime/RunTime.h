// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/MemoryStream.h"

namespace hizuke {

// Attribute bits of the folder search. A mask of all of them admits every kind of entry.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

// One folder search in progress. Destroying it closes the search, on every path.
class FolderSearch {
 public:
  virtual ~FolderSearch() = default;
  // The next matching entry's full name (never a short alias, never a folder part), in the
  // file system's own order; false when there are no more.
  virtual bool Next(std::string& name) = 0;
};

// Sees a file's bytes as they arrive in its buffer, so that it can work on each piece while
// the piece is still in the core's cache.
class ReadObserver {
 public:
  virtual ~ReadObserver() = default;
  // `filled` is the buffer from its start to the last byte read so far. It grows from one
  // call to the next; the last call of a read that succeeds shows the whole file.
  virtual void Arrived(std::string_view filled) = 0;
  // The entry's own last-write time, packed, as LastWriteDosTime would give it, when the
  // layer learns it at no cost while it opens the file (the entry is the file, not a link to
  // one). Told at most once, before the first piece.
  virtual void LastWriteKnown(std::uint32_t packed) { (void)packed; }
};

// What a rename did. A refusal says why in a few words for a person ("name taken",
// "read-only file system", "permission denied", ...).
struct RenameResult {
  bool Renamed = false;
  std::string Reason;
  explicit operator bool() const { return Renamed; }
};

// The words for a refusal, one set for every OS, so that a reason reads the same wherever
// the program runs.
inline constexpr const char* NameTakenReason = "name taken";
inline constexpr const char* ReadOnlyReason = "read-only file system";
inline constexpr const char* PermissionReason = "permission denied";
inline constexpr const char* NoSuchFileReason = "no such file";
inline constexpr const char* InUseReason = "in use";
inline constexpr const char* NoSpaceReason = "no space left";

// Everything the engine asks of the operating system. One implementation per OS is linked
// in; tests and tools wrap it (see RunTimeWrapper) to observe or to inject faults.
// Paths and names are byte strings in the platform's code page.
class RunTime {
 public:
  virtual ~RunTime() = default;

  // The implementation for the OS this program was built for.
  static RunTime& Default();

  virtual char PathDelimiter() const = 0;
  virtual CharWidthRule CharWidth() const = 0;

  // Searches the folder part of `pattern` for entries whose names match its last part.
  // A folder that cannot be searched yields no entries.
  virtual std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) = 0;

  // Renames within one folder; never replaces an existing entry.
  virtual RenameResult RenameFile(const std::string& from, const std::string& to) = 0;

  // Why a rename of `from` to `to` within its folder would be refused, as far as that can be
  // known without trying it (the folder or the file system will not take a change, the entry
  // may not be moved); empty when nothing speaks against it. Whether `to` is taken is left
  // to EntryExists, so that a caller can keep count of names it has planned.
  virtual std::string RenameRefusalFor(const std::string& from, const std::string& to) = 0;

  // Why the folder's entries cannot be listed, in a few words; empty when they can.
  virtual std::string FolderListError(const std::string& folder) = 0;

  // How renames are done on the folder's file system, in a few words, for a user who asks.
  virtual std::string RenameMethodFor(const std::string& /*folder*/) { return "the OS's rename"; }

  // The whole file, read in one go. Raises EFOpenError for anything that is not a regular
  // file that can be opened, EReadError when fewer bytes than its size can be read, and
  // EOutOfMemory when its size cannot be held.
  virtual TMemoryStream ReadWholeFile(const std::string& path) = 0;

  // ReadWholeFile, with the bytes shown to `observer` as they arrive. This default reads the
  // file whole, then shows it once; a layer that reads in pieces shows each piece.
  virtual TMemoryStream ReadWholeFileObserved(const std::string& path, ReadObserver& observer) {
    TMemoryStream stream = ReadWholeFile(path);
    observer.Arrived(stream.View());
    return stream;
  }

  // A hint that `path` is read soon, after the paths hinted before it: the layer may start
  // fetching its bytes. Changes no result and raises nothing.
  virtual void WillRead(const std::string& path) { (void)path; }

  // The entry's own last-write time, in local time, in the packed form; nothing when it
  // cannot be read or has no packed form.
  virtual std::optional<std::uint32_t> LastWriteDosTime(const std::string& path) = 0;

  // Whether an entry of that name exists, of whatever kind (a dangling link counts).
  virtual bool EntryExists(const std::string& path) = 0;
  // Whether the path names a folder (following links).
  virtual bool DirectoryExists(const std::string& path) = 0;

  virtual std::string CurrentDirectory() = 0;
};

// Forwards every call to another RunTime; derive from it and override what you change.
// ReadWholeFileObserved is not forwarded: it reads through this wrapper's ReadWholeFile, so
// that a wrapper which changes ReadWholeFile changes every read.
class RunTimeWrapper : public RunTime {
 public:
  explicit RunTimeWrapper(RunTime& target) : target_(target) {}

  char PathDelimiter() const override { return target_.PathDelimiter(); }
  CharWidthRule CharWidth() const override { return target_.CharWidth(); }
  std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) override {
    return target_.FindFirst(pattern, attributes);
  }
  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    return target_.RenameFile(from, to);
  }
  std::string RenameRefusalFor(const std::string& from, const std::string& to) override {
    return target_.RenameRefusalFor(from, to);
  }
  std::string FolderListError(const std::string& folder) override {
    return target_.FolderListError(folder);
  }
  std::string RenameMethodFor(const std::string& folder) override {
    return target_.RenameMethodFor(folder);
  }
  TMemoryStream ReadWholeFile(const std::string& path) override {
    return target_.ReadWholeFile(path);
  }
  void WillRead(const std::string& path) override { target_.WillRead(path); }
  std::optional<std::uint32_t> LastWriteDosTime(const std::string& path) override {
    return target_.LastWriteDosTime(path);
  }
  bool EntryExists(const std::string& path) override { return target_.EntryExists(path); }
  bool DirectoryExists(const std::string& path) override { return target_.DirectoryExists(path); }
  std::string CurrentDirectory() override { return target_.CurrentDirectory(); }

  RunTime& Target() { return target_; }

 private:
  RunTime& target_;
};

}  // namespace hizuke
