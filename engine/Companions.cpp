// SPDX-License-Identifier: MIT
#include "engine/Companions.h"

#include <algorithm>

#include "platform/runtime/Wildcard.h"

namespace hizuke {
namespace {

bool StartsWith(std::string_view name, std::string_view start) {
  return name.substr(0, start.size()) == start;
}

// The name without its last extension; the whole name when it has none.
std::string_view StemOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The names of `names` that start with `start`, in order.
template <class Visit>
void EachStartingWith(const std::set<std::string>& names, const std::string& start, Visit visit) {
  for (auto it = names.lower_bound(start); it != names.end() && StartsWith(*it, start); ++it) {
    visit(*it);
  }
}

}  // namespace

CompanionIndex::CompanionIndex(Folder& folder, std::vector<std::string> patterns)
    : patterns_(std::move(patterns)) {
  const auto listing = folder.FindFirst("*", faAnyFile & ~faDirectory);
  std::string name;
  while (listing->Next(name)) entries_.insert(name);
}

void CompanionIndex::AddPictures(const std::vector<std::string>& names) {
  pictures_.insert(names.begin(), names.end());
}

bool CompanionIndex::IsPicture(std::string_view name, const std::string& picture) const {
  if (name == picture) return true;
  const std::string key(name);
  if (pictures_.count(key) != 0) return true;
  return entries_.count(key) != 0 &&
         std::any_of(patterns_.begin(), patterns_.end(),
                     [&](const std::string& pattern) { return MatchesMask(name, pattern); });
}

void CompanionIndex::PicturesWithStem(std::string_view stem, const std::string& picture,
                                      std::set<std::string>& found) const {
  const std::string start = std::string(stem) + '.';
  const auto take = [&](const std::string& name) {
    const std::string_view extension = std::string_view(name).substr(start.size());
    if (!extension.empty() && extension.find('.') == std::string_view::npos &&
        IsPicture(name, picture)) {
      found.insert(name);
    }
  };
  EachStartingWith(entries_, start, take);
  EachStartingWith(pictures_, start, take);
  if (StartsWith(picture, start)) take(picture);
}

// Every picture that `entry` names: by its whole name when the entry starts with that and a
// dot, else by its stem. One such picture owns the entry; two or more leave it to none.
CompanionIndex::Owner CompanionIndex::OwnerOf(const std::string& entry,
                                              const std::string& picture) const {
  std::set<std::string> byWholeName;
  std::set<std::string> byStem;
  for (std::size_t dot = entry.find('.', 1); dot != std::string::npos;
       dot = entry.find('.', dot + 1)) {
    const std::string_view head = std::string_view(entry).substr(0, dot);
    if (IsPicture(head, picture)) byWholeName.emplace(head);
    PicturesWithStem(head, picture, byStem);
  }
  const std::set<std::string>& claims = byWholeName.empty() ? byStem : byWholeName;
  if (claims.count(picture) == 0) return Owner::Other;
  return claims.size() == 1 ? Owner::ThisPicture : Owner::Ambiguous;
}

CompanionIndex::Members CompanionIndex::MembersOf(const std::string& picture) const {
  Members members;
  EachStartingWith(entries_, std::string(StemOf(picture)) + '.', [&](const std::string& name) {
    if (IsPicture(name, picture)) return;
    switch (OwnerOf(name, picture)) {
      case Owner::ThisPicture:
        members.Companions.push_back(name);
        break;
      case Owner::Ambiguous:
        members.Ambiguous.push_back(name);
        break;
      case Owner::Other:
        break;
    }
  });
  return members;
}

void CompanionIndex::Renamed(const std::string& from, const std::string& to) {
  const bool picture = IsPicture(from, {});
  entries_.erase(from);
  entries_.insert(to);
  if (picture) {
    pictures_.insert(from);
    pictures_.insert(to);
  }
}

}  // namespace hizuke
