// SPDX-License-Identifier: MIT
#pragma once

#include <set>
#include <string>

#include "platform/runtime/RunTime.h"

namespace hizuke::cli {

// Reads like the real run-time layer but renames nothing: each rename is answered as the
// file system would answer it, given the renames "done" before it in the same command, and
// with every refusal that can be known beforehand. Searches pass over the entries that have
// been "renamed" away, so that a second run takes the next names as a real one would.
class DryRunTime : public RunTimeWrapper {
 public:
  using RunTimeWrapper::RunTimeWrapper;

  std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) override;
  RenameResult RenameFile(const std::string& from, const std::string& to) override;
  bool EntryExists(const std::string& path) override;

 private:
  std::set<std::string> added_;
  std::set<std::string> removed_;
};

}  // namespace hizuke::cli
