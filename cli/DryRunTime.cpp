// SPDX-License-Identifier: MIT
#include "cli/DryRunTime.h"

namespace hizuke::cli {
namespace {

// Puts the plan of earlier renames between a run and the real folder. RenameFile judges a rename
// by the planned state and, if nothing refuses it, records it in two sets of keys; PlannedSearch
// and later renames read those sets.
class PlannedFolder final : public FolderWrapper {
 public:
  PlannedFolder(std::unique_ptr<Folder> real, DryRunTime::Plan& plan)
      : FolderWrapper(std::move(real)), plan_(plan) {}

  std::unique_ptr<FolderSearch> FindFirst(const std::string& mask, int attributes) override;

  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    const std::string source = KeyOf(from);
    const std::string target = KeyOf(to);
    RenamePlan plan;
    plan.SourceThere = PlannedExists(from);
    // An entry planned under its new name is not there to be looked at; its old one was.
    plan.SourceOnDisk = plan.SourceThere && plan_.Added.count(source) == 0;
    plan.TargetTaken = PlannedExists(to);
    if (const std::optional<Refusal> refusal = Questions().RenameRefusalFor(from, to, plan)) {
      return {refusal};
    }
    // Planning a to b and then b to c leaves Added {c} and Removed {a, b}. The target is recorded
    // last, so a rename whose two names share one key leaves that name present. No key is ever in
    // both sets.
    plan_.Added.erase(source);
    plan_.Removed.insert(source);
    plan_.Removed.erase(target);
    plan_.Added.insert(target);
    return {};
  }

  bool Removed(const std::string& name) { return plan_.Removed.count(KeyOf(name)) != 0; }

 private:
  // The path in front keeps equal names in different folders apart, as one plan serves each folder
  // opened.
  std::string KeyOf(const std::string& name) { return Path() + Questions().NameKey(name); }

  // Whether the entry is there as the renames planned so far leave the folder.
  bool PlannedExists(const std::string& name) {
    const std::string key = KeyOf(name);
    if (plan_.Added.count(key) != 0) return true;
    return plan_.Removed.count(key) == 0 && Questions().EntryExists(name);
  }

  DryRunTime::Plan& plan_;
};

class PlannedSearch final : public FolderSearch {
 public:
  PlannedSearch(std::unique_ptr<FolderSearch> real, PlannedFolder& folder)
      : real_(std::move(real)), folder_(folder) {}

  bool Next(std::string& name) override {
    while (real_->Next(name)) {
      // A name moved away and then taken by another planned rename is no longer in Removed, so it
      // is found again.
      if (!folder_.Removed(name)) return true;
    }
    return false;
  }

 private:
  std::unique_ptr<FolderSearch> real_;
  PlannedFolder& folder_;
};

std::unique_ptr<FolderSearch> PlannedFolder::FindFirst(const std::string& mask, int attributes) {
  return std::make_unique<PlannedSearch>(Target().FindFirst(mask, attributes), *this);
}

}  // namespace

OpenedFolder DryRunTime::OpenFolder(const std::string& runFolder) {
  // The folder keeps a reference to the plan, so this object must outlive it.
  return OpenWrapped<PlannedFolder>(runFolder, plan_);
}

}  // namespace hizuke::cli
