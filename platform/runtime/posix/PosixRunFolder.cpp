// SPDX-License-Identifier: MIT
// A run's folder: one descriptor, opened once from the folder's path, that every call of the
// run works relative to. The path is never looked at again, so a folder that is moved,
// swapped for another or mounted over while the run works keeps the run in itself. Where the
// file system answers the descriptor by path on its own side (FolderIdentity), each search,
// read and rename first makes sure that the descriptor still reaches the folder it opened,
// and the run stops before it touches another.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/NameCase.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {
namespace {

// The run stops with the folder's error when `identity` finds that `fd` reaches another
// folder than the one opened at `path` (with its delimiter).
void EnsureTheFolderHolds(const FolderIdentity& identity, int fd, const std::string& path) {
  if (!identity.Holds(fd)) {
    throw EFolderChanged(FolderChangedMessage(WithoutTrailingDelimiter(path)));
  }
}

// Where the folder may be swapped under the run, a read that fails once it has been is the
// folder's error, not the file's: the file opened before the swap reads the other folder's
// entry of its name afterwards.
struct FolderOfAFile {
  const FolderIdentity& Identity;
  int Fd;
  const std::string& Path;
  // What `read` gives; its read error, or the folder's where the folder has been swapped.
  template <class Read>
  std::size_t Reading(Read read) const {
    try {
      return read();
    } catch (const EReadError&) {
      EnsureTheFolderHolds(Identity, Fd, Path);
      throw;
    }
  }
};

class SwapToldSequentialFile final : public SequentialFile {
 public:
  SwapToldSequentialFile(std::unique_ptr<SequentialFile> file, FolderOfAFile folder)
      : file_(std::move(file)), folder_(folder) {}
  std::size_t Read(char* into, std::size_t size) override {
    return folder_.Reading([&] { return file_->Read(into, size); });
  }
  std::optional<std::uint32_t> LastWriteDosTime() const override {
    return file_->LastWriteDosTime();
  }

 private:
  std::unique_ptr<SequentialFile> file_;
  FolderOfAFile folder_;
};

class SwapToldRandomAccessFile final : public RandomAccessFile {
 public:
  SwapToldRandomAccessFile(std::unique_ptr<RandomAccessFile> file, FolderOfAFile folder)
      : file_(std::move(file)), folder_(folder) {}
  std::uint64_t Size() const override { return file_->Size(); }
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
    return folder_.Reading([&] { return file_->ReadAt(offset, into, size); });
  }
  std::optional<std::uint32_t> LastWriteDosTime() const override {
    return file_->LastWriteDosTime();
  }

 private:
  std::unique_ptr<RandomAccessFile> file_;
  FolderOfAFile folder_;
};

class PosixRunFolder final : public Folder, private FolderQuestions {
 public:
  PosixRunFolder(int fd, std::string path, ReadCalls reads, RegularOnly regularOnly)
      : fd_(fd),
        path_(std::move(path)),
        rename_(fd),
        identity_(fd),
        reads_(reads),
        descriptors_(DescriptorsFor(fd, regularOnly)) {}
  ~PosixRunFolder() override {
    Close(descriptors_);
    close(fd_);
  }
  PosixRunFolder(const PosixRunFolder&) = delete;
  PosixRunFolder& operator=(const PosixRunFolder&) = delete;

  const std::string& Path() const override { return path_; }
  CharWidthRule CharWidth() const override { return Utf8CharWidth; }

  // flock on the run's own descriptor: every run on the folder, from any program on this
  // machine, asks for the same lock, and the kernel lets it go when the descriptor closes,
  // also when the program is killed.
  bool TryLockForRun() override { return Lock(LOCK_EX | LOCK_NB); }
  void LockForRun() override { Lock(LOCK_EX); }

  std::unique_ptr<FolderSearch> FindFirst(const std::string& mask, int attributes) override {
    EnsureTheFolderOpened();
    return SearchFolder(fd_, mask, attributes);
  }
  // A name is bytes here: every name the search gives is the entry's own.
  bool CanName(const std::string& name) const override { return IsEntryName(name); }
  // Where the folder's file system takes the flag (or while that is not known yet), one
  // call: the names are checked once, and the kernel refuses a taken name. Anything else
  // goes the long way, which also mends what a link+unlink rename cut in two left.
  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    if (!IsEntryName(from) || !IsEntryName(to) || from == to) return {Refusal::NotUsable};
    EnsureTheFolderOpened();
    if (!rename_.TriesFlagFirst()) {
      return ToldOfASwap(RenameTheLongWay(rename_, from, to, std::nullopt));
    }
    if (renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) != 0) {
      return ToldOfASwap(RenameTheLongWay(rename_, from, to, errno));
    }
    if (!rename_.Method) ChoseTheFlag(rename_);
    return {};
  }
  std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
    EnsureTheFolderOpened();
    auto file = posix::OpenSequential(descriptors_, path_, name, reads_.Read);
    if (!identity_.Checks()) return file;
    return std::make_unique<SwapToldSequentialFile>(std::move(file), FolderOf());
  }
  std::unique_ptr<RandomAccessFile> OpenRandomAccess(const std::string& name) override {
    EnsureTheFolderOpened();
    auto file = posix::OpenRandomAccess(descriptors_, path_, name, reads_.ReadAt);
    if (!identity_.Checks()) return file;
    return std::make_unique<SwapToldRandomAccessFile>(std::move(file), FolderOf());
  }
  // A hint raises nothing: the read it announces stops the run in its turn.
  void WillRead(const std::string& name) override {
    if (identity_.Holds(fd_)) readAhead_.Hint(descriptors_, name);
  }
  std::optional<std::uint32_t> LastWriteDosTime(const std::string& name) override {
    return posix::LastWriteDosTime(fd_, name);
  }
  FolderQuestions& Questions() override { return *this; }

 private:
  std::optional<Refusal> RenameRefusalFor(const std::string& from, const std::string& to,
                                          const RenamePlan& plan) override {
    EnsureTheFolderOpened();
    return posix::RenameRefusalFor(fd_, from, to, plan);
  }
  bool EntryExists(const std::string& name) override {
    struct stat status;
    return IsEntryName(name) && fstatat(fd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  }
  std::string NameKey(const std::string& name) override {
    if (!ignoresCase_) ignoresCase_ = IgnoresCase(*this);
    if (!*ignoresCase_) return name;
    std::string key = name;
    for (char& c : key) c = FoldAscii(c);
    return key;
  }
  const char* RenameMethod() override {
    return rename_.Method ? RenameMethodText(*rename_.Method)
                          : MessageId("not chosen yet (no rename there so far)");
  }

  // A rename refused where the folder was swapped on the way is the folder's error: the run
  // stops there, and the file is not counted as kept for a reason the other folder gave.
  RenameResult ToldOfASwap(RenameResult result) const {
    if (!result) EnsureTheFolderOpened();
    return result;
  }

  void EnsureTheFolderOpened() const { EnsureTheFolderHolds(identity_, fd_, path_); }
  FolderOfAFile FolderOf() const { return {identity_, fd_, path_}; }

  // A file system without the lock (EOPNOTSUPP, ENOLCK) has nothing to wait for.
  bool Lock(int operation) {
    while (flock(fd_, operation) != 0) {
      if (errno != EINTR) return errno != EWOULDBLOCK;
    }
    return true;
  }

  int fd_;
  std::string path_;
  RenamePlace rename_;
  FolderIdentity identity_;
  ReadCalls reads_;
  FolderDescriptors descriptors_;
  ReadAhead readAhead_;
  std::optional<bool> ignoresCase_;
};

}  // namespace

OpenedFolder OpenRunFolder(const std::string& runFolder, ReadCalls reads, RegularOnly regularOnly) {
  const int fd = OpenFolderPath(runFolder, O_RDONLY);
  if (fd < 0) return RefusalOfError(errno);
  std::string path = runFolder;
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return std::make_unique<PosixRunFolder>(fd, std::move(path), reads, regularOnly);
}

}  // namespace hizuke::posix
