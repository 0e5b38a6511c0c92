// SPDX-License-Identifier: MIT
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/runtime/RunTime.h"

namespace hizuke {

// A picture's companions are the other entries of its folder that carry its name: its stem
// (the name without its last extension) or its whole name, then a dot and anything, compared
// byte for byte. DSC0001.ARW, DSC0001.xmp, DSC0001.THM and DSC0001.JPG.xmp go with
// DSC0001.JPG, and IMG_1234.MOV with IMG_1234.HEIC once that is a picture. A picture is never
// a companion, nor is a folder; a link is one as itself.
//
// An entry that carries the names of two pictures goes with the one whose whole name it
// carries, when that is one picture only, and else with none: DSC0001.ARW beside DSC0001.JPG
// and DSC0001.jpeg is left alone, DSC0001.JPG.xmp still goes with DSC0001.JPG.
//
// The index is one listing of the folder, kept up to date with the run's own renames, so that
// finding a picture's companions looks at the folder no more.
class CompanionIndex {
 public:
  // Lists `folder` once; an entry that matches one of `patterns` is a picture, and so is each
  // of `selected`, the names a run took (the folder search may match an entry by its short
  // alias).
  CompanionIndex(Folder& folder, std::vector<std::string> patterns,
                 const std::vector<std::string>& selected);

  struct Members {
    std::vector<std::string> Companions;  // the entries that go with the picture
    std::vector<std::string> Ambiguous;   // the entries that carry its name and another's
  };
  // The members of the group of the picture named `picture`, as the folder is now. It is taken
  // for a picture whether or not it is there, so that this also finds the members a picture
  // will have under its new name.
  Members MembersOf(const std::string& picture) const;

  bool Has(std::string_view name) const {
    return others_.count(name) != 0 || pictures_.count(name) != 0;
  }

  // A rename the run made. A picture's old name is still a picture's until the run ends, so
  // that which entries are ambiguous does not depend on the order the pictures are renamed in.
  void Renamed(const std::string& from, const std::string& to);

 private:
  // Names looked up by a view, with no copy made for the look-up.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  using NameSet = std::unordered_set<std::string, Hash, std::equal_to<>>;
  using NamesBy = std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>>;
  enum class Owner { ThisPicture, Ambiguous, Other };

  Owner OwnerOf(const std::string& entry, const std::string& picture) const;
  bool IsPicture(std::string_view name, const std::string& picture) const;
  bool MatchesPattern(std::string_view name) const;
  void AddPicture(const std::string& name);
  void PicturesWithStem(std::string_view stem, const std::string& picture,
                        std::set<std::string>& found) const;

  std::vector<std::string> patterns_;
  // The entries that are no pictures: the only ones that can be companions. Each is found by
  // every part of its name before one of its dots, so that a picture's companions are one
  // look-up, whatever the size of the folder.
  NameSet others_;
  NamesBy othersByHead_;
  // The pictures, by name and by stem, the old names of those the run renamed among them.
  // Kept only where there are others: with none, no picture has a companion.
  NameSet pictures_;
  NameSet formerPictures_;
  NamesBy picturesByStem_;
};

}  // namespace hizuke
