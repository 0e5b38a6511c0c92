// SPDX-License-Identifier: MIT
#include "cli/DryRunTime.h"

namespace hizuke::cli {
namespace {

class PlannedSearch : public FolderSearch {
 public:
  PlannedSearch(std::unique_ptr<FolderSearch> real, std::string folder,
                const std::set<std::string>& removed)
      : real_(std::move(real)), folder_(std::move(folder)), removed_(removed) {}

  bool Next(std::string& name) override {
    while (real_->Next(name)) {
      if (removed_.count(folder_ + name) == 0) return true;
    }
    return false;
  }

 private:
  std::unique_ptr<FolderSearch> real_;
  std::string folder_;
  const std::set<std::string>& removed_;
};

}  // namespace

std::unique_ptr<FolderSearch> DryRunTime::FindFirst(const std::string& pattern, int attributes) {
  const std::size_t end = pattern.rfind(PathDelimiter());
  std::string folder = end == std::string::npos ? std::string() : pattern.substr(0, end + 1);
  return std::make_unique<PlannedSearch>(Target().FindFirst(pattern, attributes), std::move(folder),
                                         removed_);
}

bool DryRunTime::EntryExists(const std::string& path) {
  if (added_.count(path) != 0) return true;
  return removed_.count(path) == 0 && Target().EntryExists(path);
}

RenameResult DryRunTime::RenameFile(const std::string& from, const std::string& to) {
  if (!EntryExists(from)) return {false, NoSuchFileReason};
  if (EntryExists(to)) return {false, NameTakenReason};
  // An entry planned under its new name is not there to be looked at; its old one was.
  if (added_.count(from) == 0) {
    std::string refusal = Target().RenameRefusalFor(from, to);
    if (!refusal.empty()) return {false, std::move(refusal)};
  }
  added_.erase(from);
  removed_.insert(from);
  removed_.erase(to);
  added_.insert(to);
  return {true, {}};
}

}  // namespace hizuke::cli
