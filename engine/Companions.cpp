// SPDX-License-Identifier: MIT
#include "engine/Companions.h"

#include <algorithm>

#include "platform/runtime/Wildcard.h"

namespace hizuke {
namespace {

// The name without its last extension; the whole name when it has none.
std::string_view StemOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Each part of `name` before one of its dots, the dot at its start (a hidden name's) not
// counted.
template <class Visit>
void EachHead(std::string_view name, Visit visit) {
  for (std::size_t dot = name.find('.', 1); dot != std::string_view::npos;
       dot = name.find('.', dot + 1)) {
    visit(name.substr(0, dot));
  }
}

template <class NamesBy>
void AddUnder(NamesBy& names, std::string_view key, const std::string& name) {
  auto found = names.find(key);
  if (found == names.end())
    found = names.emplace(std::string(key), std::vector<std::string>{}).first;
  std::vector<std::string>& under = found->second;
  if (std::find(under.begin(), under.end(), name) == under.end()) under.push_back(name);
}

template <class NamesBy>
void RemoveUnder(NamesBy& names, std::string_view key, const std::string& name) {
  const auto found = names.find(key);
  if (found == names.end()) return;
  std::vector<std::string>& under = found->second;
  under.erase(std::remove(under.begin(), under.end(), name), under.end());
}

}  // namespace

CompanionIndex::CompanionIndex(Folder& folder, std::vector<std::string> patterns,
                               const std::vector<std::string>& selected)
    : patterns_(std::move(patterns)) {
  NameSet aliases;
  for (const std::string& name : selected) {
    if (!MatchesPattern(name)) aliases.insert(name);
  }
  std::vector<std::string> pictures;
  const auto listing = folder.FindFirst("*", faAnyFile & ~faDirectory);
  for (std::string name; listing->Next(name);) {
    if (MatchesPattern(name) || aliases.count(name) != 0) {
      pictures.push_back(name);
    } else if (others_.insert(name).second) {
      EachHead(name, [&](std::string_view head) { AddUnder(othersByHead_, head, name); });
    }
  }
  if (others_.empty()) return;
  pictures_.reserve(pictures.size());
  for (const std::string& name : pictures) AddPicture(name);
}

void CompanionIndex::AddPicture(const std::string& name) {
  pictures_.insert(name);
  AddUnder(picturesByStem_, StemOf(name), name);
}

bool CompanionIndex::MatchesPattern(std::string_view name) const {
  return std::any_of(patterns_.begin(), patterns_.end(),
                     [&](const std::string& pattern) { return MatchesMask(name, pattern); });
}

bool CompanionIndex::IsPicture(std::string_view name, const std::string& picture) const {
  return name == picture || pictures_.count(name) != 0 || formerPictures_.count(name) != 0;
}

void CompanionIndex::PicturesWithStem(std::string_view stem, const std::string& picture,
                                      std::set<std::string>& found) const {
  if (const auto pictures = picturesByStem_.find(stem); pictures != picturesByStem_.end()) {
    found.insert(pictures->second.begin(), pictures->second.end());
  }
  if (StemOf(picture) == stem && picture.size() > stem.size()) found.insert(picture);
}

// Every picture that `entry` names: by its whole name when the entry starts with that and a
// dot, else by its stem. One such picture owns the entry; two or more leave it to none.
CompanionIndex::Owner CompanionIndex::OwnerOf(const std::string& entry,
                                              const std::string& picture) const {
  std::set<std::string> byWholeName;
  std::set<std::string> byStem;
  EachHead(entry, [&](std::string_view head) {
    if (IsPicture(head, picture)) byWholeName.emplace(head);
    PicturesWithStem(head, picture, byStem);
  });
  const std::set<std::string>& claims = byWholeName.empty() ? byStem : byWholeName;
  if (claims.count(picture) == 0) return Owner::Other;
  return claims.size() == 1 ? Owner::ThisPicture : Owner::Ambiguous;
}

CompanionIndex::Members CompanionIndex::MembersOf(const std::string& picture) const {
  Members members;
  const auto candidates = othersByHead_.find(StemOf(picture));
  if (candidates == othersByHead_.end()) return members;
  for (const std::string& name : candidates->second) {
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
  }
  std::sort(members.Companions.begin(), members.Companions.end());
  std::sort(members.Ambiguous.begin(), members.Ambiguous.end());
  return members;
}

void CompanionIndex::Renamed(const std::string& from, const std::string& to) {
  if (others_.erase(from) != 0) {
    EachHead(from, [&](std::string_view head) { RemoveUnder(othersByHead_, head, from); });
    others_.insert(to);
    EachHead(to, [&](std::string_view head) { AddUnder(othersByHead_, head, to); });
    return;
  }
  // A picture: with no others there is nothing to keep.
  if (others_.empty()) return;
  pictures_.erase(from);
  formerPictures_.insert(from);
  AddPicture(to);
}

}  // namespace hizuke
