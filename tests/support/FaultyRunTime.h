// SPDX-License-Identifier: MIT
#pragma once

#include <set>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::test {

// The real run-time layer with the faults the OS will not produce on demand: a read that
// breaks off for chosen paths, and renames refused for chosen source paths.
class FaultyRunTime : public RunTimeWrapper {
 public:
  FaultyRunTime() : RunTimeWrapper(RunTime::Default()) {}

  TMemoryStream ReadWholeFile(const std::string& path) override {
    ++Reads;
    if (FailReads.count(path) != 0) throw EReadError(StreamReadMessage());
    return RunTimeWrapper::ReadWholeFile(path);
  }
  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    ++Renames;
    if (RefuseRenames.count(from) != 0) return {false, "permission denied"};
    return RunTimeWrapper::RenameFile(from, to);
  }

  std::set<std::string> FailReads;
  std::set<std::string> RefuseRenames;
  int Reads = 0;
  int Renames = 0;
};

}  // namespace hizuke::test
