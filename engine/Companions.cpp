// SPDX-License-Identifier: MIT
#include "engine/Companions.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

CompanionIndex::CompanionIndex(Folder& folder, std::vector<std::string> patterns,
                               const std::vector<std::string>& selected)
    : patterns_(std::move(patterns)) {
  std::vector<std::string_view> aliases;
  for (const std::string& name : selected) {
    if (!MatchesPattern(name)) aliases.push_back(name);
  }
  std::sort(aliases.begin(), aliases.end());
  std::vector<std::string_view> pictures;
  std::vector<std::string_view> others;
  std::vector<std::string_view> unnamed;
  const auto listing = folder.FindFirst("*", faAnyFile & ~faDirectory);
  for (std::string name; listing->Next(name);) {
    const bool picture = MatchesPattern(name) ||
                         std::binary_search(aliases.begin(), aliases.end(), std::string_view(name));
    (!folder.CanName(name) ? unnamed : picture ? pictures : others).push_back(Kept(name));
  }
  if (others.empty() && unnamed.empty()) return;
  // Each entry's name and its heads, and the names the run gives them.
  known_.reserve(4 * (pictures.size() + others.size() + unnamed.size()));
  for (const std::string_view name : others) AddOther(name);
  for (const std::string_view name : unnamed) AddOther(name, true);
  for (const std::string_view name : pictures) AddPicture(name);
}

std::string_view CompanionIndex::Kept(std::string_view name) {
  char* const into = static_cast<char*>(memory_.allocate(name.size(), 1));
  std::memcpy(into, name.data(), name.size());
  return {into, name.size()};
}

const CompanionIndex::Known* CompanionIndex::Find(std::string_view name) const {
  const auto found = known_.find(name);
  return found == known_.end() ? nullptr : &found->second;
}

CompanionIndex::Known* CompanionIndex::Find(std::string_view name) {
  const auto found = known_.find(name);
  return found == known_.end() ? nullptr : &found->second;
}

CompanionIndex::Known& CompanionIndex::At(std::string_view name) {
  return known_.try_emplace(name, &memory_).first->second;
}

void CompanionIndex::AddOther(std::string_view name, bool unnamed) {
  anyOther_ = true;
  At(name).Other = true;
  EachHead(name, [&](std::string_view head) {
    At(head).Starting.push_back({name, false, unnamed});
  });
}

void CompanionIndex::AddPicture(std::string_view name) {
  Known& known = At(name);
  known.Picture = true;
  known.Gone = false;
  At(StemOf(name)).Starting.push_back({name, true});
}

bool CompanionIndex::Has(std::string_view name) const {
  const Known* known = Find(name);
  return known != nullptr && (known->Other || (known->Picture && !known->Gone));
}

bool CompanionIndex::MatchesPattern(std::string_view name) const {
  return std::any_of(patterns_.begin(), patterns_.end(),
                     [&](const std::string& pattern) { return MatchesMask(name, pattern); });
}

// The pictures that `entry` names: by their whole names when the entry starts with one and a
// dot, else by their stems. One such picture owns the entry; two or more leave it to none.
// `stem` is what the index knows of the picture's stem, one of the entry's heads.
CompanionIndex::Owner CompanionIndex::OwnerOf(std::string_view entry, const std::string& picture,
                                              const Known& stem) const {
  // Whether `picture` is among the claims, and whether another picture is.
  struct Claims {
    bool This = false;
    bool Another = false;
    bool Any() const { return This || Another; }
  };
  Claims byWholeName;
  Claims byStem;
  const std::string_view pictureStem = StemOf(picture);
  EachHead(entry, [&](std::string_view head) {
    const Known* known = head == pictureStem ? &stem : Find(head);
    if (head == picture) {
      byWholeName.This = true;
    } else if (known != nullptr && known->Picture) {
      byWholeName.Another = true;
    }
    if (head == pictureStem && picture.size() > head.size()) byStem.This = true;
    if (known == nullptr) return;
    for (const Under& under : known->Starting) {
      if (under.Picture && under.Name != picture && StemOf(under.Name) == head) {
        byStem.Another = true;
      }
    }
  });
  const Claims& claims = byWholeName.Any() ? byWholeName : byStem;
  if (!claims.This) return Owner::Other;
  return claims.Another ? Owner::Ambiguous : Owner::ThisPicture;
}

CompanionIndex::Members CompanionIndex::MembersOf(const std::string& picture) const {
  Members members;
  const Known* stem = anyOther_ ? Find(StemOf(picture)) : nullptr;
  if (stem == nullptr) return members;
  for (const Under& under : stem->Starting) {
    if (under.Picture) continue;
    switch (OwnerOf(under.Name, picture, *stem)) {
      case Owner::ThisPicture:
        (under.Unnamed ? members.Unnamed : members.Companions).emplace_back(under.Name);
        break;
      case Owner::Ambiguous:
        members.Ambiguous.emplace_back(under.Name);
        break;
      case Owner::Other:
        break;
    }
  }
  std::sort(members.Companions.begin(), members.Companions.end());
  std::sort(members.Ambiguous.begin(), members.Ambiguous.end());
  std::sort(members.Unnamed.begin(), members.Unnamed.end());
  return members;
}

void CompanionIndex::Renamed(const std::string& from, const std::string& to) {
  if (!anyOther_) return;  // only pictures, of which nothing is kept
  Known* old = Find(from);
  const std::string_view kept = Kept(to);
  if (old == nullptr || !old->Other) {
    if (old != nullptr) old->Gone = true;
    AddPicture(kept);
    return;
  }
  old->Other = false;
  EachHead(from, [&](std::string_view head) {
    if (Known* known = Find(head)) {
      auto& starting = known->Starting;
      starting.erase(std::remove_if(starting.begin(), starting.end(),
                                    [&](const Under& under) { return under.Name == from; }),
                     starting.end());
    }
  });
  AddOther(kept);
}

}  // namespace hizuke
