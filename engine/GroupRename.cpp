// SPDX-License-Identifier: MIT
#include "engine/GroupRename.h"

#include <algorithm>

namespace hizuke {
namespace {

class Group {
 public:
  Group(Folder& folder, CompanionIndex& index, const PrefixChange& change, FileOutcome& outcome)
      : folder_(folder), index_(index), change_(change), outcome_(outcome) {}

  RenameResult Rename(const std::string& from, const std::string& to) {
    const RenameResult result = folder_.RenameFile(from, to);
    if (result) index_.Renamed(from, to);
    return result;
  }

  // The members that have their new names already: one whose old name a member still has is
  // no member but another file (or the same one under both names, which its own rename
  // mends), and stays out.
  std::vector<std::string> AlreadyMoved(const std::string& to,
                                        const std::vector<CompanionMove>& moves) const {
    std::vector<std::string> moved;
    for (std::string& name : index_.MembersOf(to).Companions) {
      const std::string old = change_.Back(name);
      const bool source = std::any_of(moves.begin(), moves.end(), [&](const CompanionMove& move) {
        return move.OldName == old;
      });
      if (!source) moved.push_back(std::move(name));
    }
    return moved;
  }

  // Gives each member in `moved`, the last moved first, its old name back. One that cannot
  // have it stays apart from its picture, and is told.
  void PutBack(const std::vector<std::string>& moved) {
    for (auto name = moved.rbegin(); name != moved.rend(); ++name) {
      const std::string old = change_.Back(*name);
      if (const RenameResult result = Rename(*name, old); !result) {
        outcome_.Apart.push_back({*name, old, *result.Refused});
      }
    }
  }

  // The picture's new name is taken. Only its own rename tells by what: by another file, and
  // the whole group keeps its names; or by the picture itself, under both names after a
  // link+unlink rename that a kill cut in two, after every companion had moved. The rename
  // mends that, and companions that turned up since follow the picture.
  void PictureFirst(const std::vector<CompanionMove>& moves) {
    const RenameResult picture = Rename(outcome_.OldName, outcome_.NewName);
    if (!picture) {
      outcome_.Refused = picture.Refused;
      outcome_.Companions = moves;
      return;
    }
    for (const CompanionMove& move : moves) {
      if (const RenameResult result = Rename(move.OldName, move.NewName); !result) {
        outcome_.Apart.push_back({move.OldName, move.NewName, *result.Refused});
      } else {
        outcome_.Companions.push_back(move);
      }
    }
  }

 private:
  Folder& folder_;
  CompanionIndex& index_;
  const PrefixChange& change_;
  FileOutcome& outcome_;
};

// The companions whose new name is there already first, so that a refusal, or the mend of a
// link+unlink rename cut in two, comes before anything else is moved; then the longest new
// names, which a limit of the file system refuses first.
void OrderForRenaming(std::vector<CompanionMove>& moves, const CompanionIndex& index) {
  std::stable_sort(moves.begin(), moves.end(), [&](const CompanionMove& a, const CompanionMove& b) {
    const bool aThere = index.Has(a.NewName);
    if (aThere != index.Has(b.NewName)) return aThere;
    return a.NewName.size() > b.NewName.size();
  });
}

}  // namespace

FileOutcome RenameGroup(Folder& folder, CompanionIndex& index, const std::string& from,
                        const std::string& to, const PrefixChange& change) {
  FileOutcome outcome{from, to, std::nullopt, std::nullopt};
  Group group(folder, index, change, outcome);
  const CompanionIndex::Members members = index.MembersOf(from);
  outcome.Ambiguous = members.Ambiguous;
  outcome.Unnamed = members.Unnamed;
  std::vector<CompanionMove> moves;
  for (const std::string& name : members.Companions) moves.push_back({name, change.Forward(name)});
  if (index.Has(to)) {
    group.PictureFirst(moves);
    return outcome;
  }

  // Those a killed run moved go back with the group, but were not renamed by this one.
  std::vector<std::string> moved = group.AlreadyMoved(to, moves);
  std::vector<CompanionMove> kept;
  for (const std::string& name : moved) kept.push_back({change.Back(name), name});
  OrderForRenaming(moves, index);
  kept.insert(kept.end(), moves.begin(), moves.end());
  for (const CompanionMove& move : moves) {
    const RenameResult result = group.Rename(move.OldName, move.NewName);
    if (!result) {
      group.PutBack(moved);
      outcome.Refused = result.Refused;
      outcome.StoppedBy = *result.Refused == Refusal::NameTaken ? move.NewName : move.OldName;
      outcome.Companions = kept;
      return outcome;
    }
    moved.push_back(move.NewName);
  }
  if (const RenameResult picture = group.Rename(from, to); !picture) {
    group.PutBack(moved);
    outcome.Refused = picture.Refused;
    outcome.Companions = kept;
    return outcome;
  }
  outcome.Companions = moves;
  return outcome;
}

}  // namespace hizuke
