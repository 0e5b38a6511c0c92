// SPDX-License-Identifier: MIT
#pragma once

// The run-time layer's contract: what the engine and the window's lists ask of the OS.
//
// What goes wrong is reported in one form for each kind of failure:
//
//   kind                                 form
//   -----------------------------------  ----------------------------------------------------
//   a failure that ends the run: a file  an exception, one of Exceptions.h, its message ready
//   that cannot be opened or read to     to show (OpenSequential, SequentialFile::Read)
//   its end
//   a refusal: the OS will not rename    a Refusal value (Refusal.h), its words from
//   the entry or open the folder; it     RefusalText, translated where they are shown
//   ends nothing                         (RenameFile, OpenFolder, RenameRefusalFor)
//   a question that may have no answer   std::optional (LastWriteDosTime, RenameRefusalFor)
//   a question of yes or no              bool (TryLockForRun, EntryExists, DirectoryExists)
//
// No call hands out a failure as a string, through a string out-parameter or as an empty
// string, and no code compares a refusal's words: refusals are told apart by their value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Refusal.h"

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
  // file system's own order; false when there are no more. An entry whose name has no exact
  // plain form here is given all the same, in a form that names nothing (Folder::CanName).
  virtual bool Next(std::string& name) = 0;
};

// A file of a run's folder opened for reading, from its first byte to its last, and held open
// until the object goes: on Windows shared with no one, so that the open fails while another
// program has the file open and no other program can open it while it is read. Its bytes are
// copied into memory the caller gives, a piece at a time, so that a file of any size takes
// no more memory than one piece.
class SequentialFile {
 public:
  virtual ~SequentialFile() = default;
  // Copies the file's next bytes into `into`, at most `size` of them, and says how many; at
  // least one while the file has more, 0 once every byte has been read. The file is read to
  // the size it had when it was opened: bytes written past it are not read, and a file cut
  // short meanwhile, or a read that fails, raises EReadError.
  virtual std::size_t Read(char* into, std::size_t size) = 0;
  // The entry's own last-write time, packed, as Folder::LastWriteDosTime would give it, when
  // the layer learnt it at no cost while it opened the file (the entry is the file, not a
  // link to one); nothing otherwise.
  virtual std::optional<std::uint32_t> LastWriteDosTime() const { return std::nullopt; }
};

// What a rename did: the entry has its new name, or the OS refused and the entry keeps its
// old one.
struct RenameResult {
  std::optional<Refusal> Refused;  // nothing: renamed
  bool Renamed() const { return !Refused; }
  explicit operator bool() const { return Renamed(); }
};

// What a rename that is only planned would meet: whether its names are there, as the renames
// planned before it leave them. FolderQuestions::RenameRefusalFor answers for it.
struct RenamePlan {
  bool SourceThere = true;   // `from` names an entry
  bool SourceOnDisk = true;  // ... the one that has that name on disk now, so it can be looked at
  bool TargetTaken = false;  // `to` names an entry
};

// What a folder answers without changing anything, beyond what a run asks of it: what a dry
// run needs to answer a rename as the file system would, and how renames are done there.
// Every name is one entry's name alone, as Folder takes it.
class FolderQuestions {
 public:
  virtual ~FolderQuestions() = default;

  // Why a rename of `from` to `to` as `plan` has it would be refused, as far as that can be
  // known without trying, in the order of RenameFile's own refusals: the names (one the OS
  // will not hold, a reserved name), the entry (gone, in use, immutable), whether the target
  // is taken, the folder and its file system. Nothing when nothing speaks against it.
  virtual std::optional<Refusal> RenameRefusalFor(const std::string& from, const std::string& to,
                                                  const RenamePlan& plan) = 0;

  // Whether an entry of that name exists, of whatever kind (a dangling link counts), as the
  // file system looks names up (on one that ignores case, in any case).
  virtual bool EntryExists(const std::string& name) = 0;

  // The form in which the folder's file system compares names: two names it takes for one
  // entry have one key. The name itself where case counts; found out by looking at the
  // folder, never by creating anything in it.
  virtual std::string NameKey(const std::string& name) = 0;

  // How renames are done on the folder's file system, in a few English words for a user who
  // asks: a catalogue key, translated where it is shown.
  virtual const char* RenameMethod() = 0;
};

// A folder opened for a run, and held until the object goes. Every call names an entry of it
// by the entry's name alone (no folder part, no path syntax: a name that is not one entry's
// name is refused) and reaches that very folder, whatever its path leads to meanwhile: a
// folder moved, swapped or mounted over after it was opened does not take the run elsewhere.
class Folder {
 public:
  virtual ~Folder() = default;

  // The folder's path as it was opened, with its one trailing delimiter: what a message puts
  // before an entry's name.
  virtual const std::string& Path() const = 0;
  virtual CharWidthRule CharWidth() const = 0;

  // The run lock: a run holds it on its folder from before its search to its end, so that
  // runs on one folder, from any number of programs, follow each other instead of
  // interleaving. TryLockForRun takes it when no other run holds it, and says whether it did;
  // LockForRun waits for it. It goes with the object. Where the file system or the OS has no
  // such lock, both take it at once.
  virtual bool TryLockForRun() = 0;
  virtual void LockForRun() = 0;

  // The entries whose names match `mask` ("*.jpg"), with the folder search's rules.
  virtual std::unique_ptr<FolderSearch> FindFirst(const std::string& mask, int attributes) = 0;

  // Whether `name`, as this folder's search gives it, names its entry for every call here.
  // False for the form in which the search gives an entry whose name has no exact plain form
  // here (on Windows, one with characters the code page cannot hold, each shown as "?"): no
  // call can reach the entry by it, so a run passes it over. Looks at the name alone.
  virtual bool CanName(const std::string& name) const = 0;

  // Renames `from` to `to` in this folder; never replaces an existing entry.
  virtual RenameResult RenameFile(const std::string& from, const std::string& to) = 0;

  // The entry `name` opened for reading. Only a regular file is opened (a link is followed
  // to one): anything else (a folder, a FIFO, a socket, a device) is not opened at all, so
  // that an open cannot set it going. Raises EFOpenError, naming the file by its full path,
  // for anything that is not a regular file that can be opened.
  virtual std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) = 0;

  // A hint that `name` is read soon, after the names hinted before it: the layer may start
  // fetching its bytes. Changes no result and raises nothing.
  virtual void WillRead(const std::string& name) { (void)name; }

  // The entry's own last-write time, in local time, in the packed form; nothing when it
  // cannot be read or has no packed form.
  virtual std::optional<std::uint32_t> LastWriteDosTime(const std::string& name) = 0;

  // What the folder answers beyond a run's needs, for a dry run or a user who asks.
  virtual FolderQuestions& Questions() = 0;
};

// What OpenFolder gives: the folder, opened, or the refusal that kept it shut.
class OpenedFolder {
 public:
  template <class Opened>
  OpenedFolder(std::unique_ptr<Opened> folder) : folder_(std::move(folder)) {}
  OpenedFolder(Refusal why) : why_(why) {}

  explicit operator bool() const { return folder_ != nullptr; }
  // The folder, while this holds it; only when it was opened.
  Folder& operator*() const { return *folder_; }
  Folder* operator->() const { return folder_.get(); }
  // The folder, handed to the caller; only when it was opened.
  std::unique_ptr<Folder> Take() { return std::move(folder_); }
  // Why it could not be opened; only when it was not.
  Refusal Why() const { return why_; }

 private:
  std::unique_ptr<Folder> folder_;
  Refusal why_ = Refusal::Other;
};

// Everything the engine and the window's lists ask of the operating system: a run opens its
// folder here and does the rest of its work through that Folder; the lists search folders by
// path, ask whether a path is a folder, and start at the current folder. One implementation
// per OS is linked in; tests and tools wrap it (see RunTimeWrapper) to observe or to inject
// faults. Paths and names are byte strings in the platform's code page; their shape is in
// Paths.h.
class RunTime {
 public:
  virtual ~RunTime() = default;

  // The implementation for the OS this program was built for.
  static RunTime& Default();

  virtual char PathDelimiter() const = 0;
  virtual CharWidthRule CharWidth() const = 0;

  // The folder `runFolder` names (a folder path with its one trailing delimiter), opened for
  // a run; its path is not looked at again while the object lives. The refusal when it
  // cannot be opened and listed.
  virtual OpenedFolder OpenFolder(const std::string& runFolder) = 0;

  // Searches the folder part of `pattern` for entries whose names match its last part, for
  // a list that shows a folder. A folder that cannot be searched yields no entries.
  virtual std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) = 0;

  // Whether the path names a folder (following links) that a run could be given.
  virtual bool DirectoryExists(const std::string& path) = 0;

  virtual std::string CurrentDirectory() = 0;
};

// Forwards every call to another Folder, which it owns; derive from it and override what you
// change. The questions are the target's.
class FolderWrapper : public Folder {
 public:
  explicit FolderWrapper(std::unique_ptr<Folder> target) : target_(std::move(target)) {}

  const std::string& Path() const override { return target_->Path(); }
  CharWidthRule CharWidth() const override { return target_->CharWidth(); }
  bool TryLockForRun() override { return target_->TryLockForRun(); }
  void LockForRun() override { target_->LockForRun(); }
  std::unique_ptr<FolderSearch> FindFirst(const std::string& mask, int attributes) override {
    return target_->FindFirst(mask, attributes);
  }
  bool CanName(const std::string& name) const override { return target_->CanName(name); }
  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    return target_->RenameFile(from, to);
  }
  std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
    return target_->OpenSequential(name);
  }
  void WillRead(const std::string& name) override { target_->WillRead(name); }
  std::optional<std::uint32_t> LastWriteDosTime(const std::string& name) override {
    return target_->LastWriteDosTime(name);
  }
  FolderQuestions& Questions() override { return target_->Questions(); }

  Folder& Target() { return *target_; }

 private:
  std::unique_ptr<Folder> target_;
};

// Forwards every call to another RunTime; derive from it and override what you change. To
// change what happens in a folder, override OpenFolder and hand out the target's folder in
// a FolderWrapper.
class RunTimeWrapper : public RunTime {
 public:
  explicit RunTimeWrapper(RunTime& target) : target_(target) {}

  char PathDelimiter() const override { return target_.PathDelimiter(); }
  CharWidthRule CharWidth() const override { return target_.CharWidth(); }
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return target_.OpenFolder(runFolder);
  }
  std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) override {
    return target_.FindFirst(pattern, attributes);
  }
  bool DirectoryExists(const std::string& path) override { return target_.DirectoryExists(path); }
  std::string CurrentDirectory() override { return target_.CurrentDirectory(); }

  RunTime& Target() { return target_; }

 protected:
  // The target's folder inside a `Wrapped` made from it and `args`; the target's refusal
  // when the folder cannot be opened.
  template <class Wrapped, class... Args>
  OpenedFolder OpenWrapped(const std::string& runFolder, Args&&... args) {
    OpenedFolder real = target_.OpenFolder(runFolder);
    if (!real) return real;
    return std::make_unique<Wrapped>(real.Take(), std::forward<Args>(args)...);
  }

 private:
  RunTime& target_;
};

}  // namespace hizuke
