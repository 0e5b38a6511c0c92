// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::test {

// The real run-time layer with the faults the OS will not produce on demand: a read that
// breaks off for chosen files, renames refused for chosen source files, and entries whose
// names the folder cannot name (as a name the code page cannot hold on Windows), all given
// by their full paths.
class FaultyRunTime : public RunTimeWrapper {
 public:
  FaultyRunTime() : RunTimeWrapper(RunTime::Default()) {}

  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return OpenWrapped<FaultyFolder>(runFolder, *this);
  }

  std::set<std::string> FailReads;
  std::set<std::string> RefuseRenames;
  std::set<std::string> CannotName;
  int Reads = 0;
  int Renames = 0;

 private:
  class FaultyFolder final : public FolderWrapper {
   public:
    FaultyFolder(std::unique_ptr<Folder> real, FaultyRunTime& faults)
        : FolderWrapper(std::move(real)), faults_(faults) {}

    std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
      ++faults_.Reads;
      std::unique_ptr<SequentialFile> file = FolderWrapper::OpenSequential(name);
      if (faults_.FailReads.count(Path() + name) == 0) return file;
      return std::make_unique<FailingRead>(std::move(file));
    }
    RenameResult RenameFile(const std::string& from, const std::string& to) override {
      ++faults_.Renames;
      if (faults_.RefuseRenames.count(Path() + from) != 0) return {Refusal::Permission};
      return FolderWrapper::RenameFile(from, to);
    }
    bool CanName(const std::string& name) const override {
      return faults_.CannotName.count(Path() + name) == 0 && FolderWrapper::CanName(name);
    }

   private:
    FaultyRunTime& faults_;
  };

  // A file whose read breaks off before its first byte.
  class FailingRead final : public SequentialFile {
   public:
    explicit FailingRead(std::unique_ptr<SequentialFile> file) : file_(std::move(file)) {}
    std::size_t Read(char*, std::size_t) override { throw EReadError(StreamReadMessage()); }

   private:
    std::unique_ptr<SequentialFile> file_;
  };
};

}  // namespace hizuke::test
