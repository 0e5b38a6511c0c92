// SPDX-License-Identifier: MIT
#pragma once

#include <set>
#include <string>

#include "platform/runtime/RunTime.h"

namespace hizuke::cli {

// Reads like the real run-time layer but renames nothing: each rename is answered as the
// file system would answer it, given the renames "done" before it in the same command, with
// the refusals the layer itself gives (the same ones, in the same order, as a real rename's),
// from the real folder's questions (FolderQuestions).
// Names are compared as the folder's file system compares them, so that two planned names
// that differ only in case clash where the file system takes them for one. Searches pass over
// the entries that have been "renamed" away, so that a second run takes the next names as a
// real one would.
class DryRunTime : public RunTimeWrapper {
 public:
  using RunTimeWrapper::RunTimeWrapper;

  OpenedFolder OpenFolder(const std::string& runFolder) override;

  // The planned state, by the folder's path and the name's key: entries that have a name
  // only in the plan, and names whose entries the plan has moved away.
  struct Plan {
    std::set<std::string> Added;
    std::set<std::string> Removed;
  };

 private:
  Plan plan_;
};

}  // namespace hizuke::cli
