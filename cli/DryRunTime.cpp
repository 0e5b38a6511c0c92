// SPDX-License-Identifier: MIT
#include "cli/DryRunTime.h"

namespace hizuke::cli {

bool DryRunTime::EntryExists(const std::string& path) {
  if (added_.count(path) != 0) return true;
  return removed_.count(path) == 0 && Target().EntryExists(path);
}

bool DryRunTime::RenameFile(const std::string& from, const std::string& to) {
  if (!EntryExists(from) || EntryExists(to)) return false;
  added_.erase(from);
  removed_.insert(from);
  removed_.erase(to);
  added_.insert(to);
  return true;
}

}  // namespace hizuke::cli
