// SPDX-License-Identifier: MIT
#pragma once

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

    TMemoryStream ReadWholeFile(const std::string& name) override {
      ++faults_.Reads;
      if (faults_.FailReads.count(Path() + name) != 0) throw EReadError(StreamReadMessage());
      return FolderWrapper::ReadWholeFile(name);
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
};

}  // namespace hizuke::test
