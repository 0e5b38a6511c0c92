// SPDX-License-Identifier: MIT
#pragma once

#include <set>
#include <string>
#include <string_view>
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
  // Lists `folder` once; an entry that matches one of `patterns` is a picture.
  CompanionIndex(Folder& folder, std::vector<std::string> patterns);

  // The names a run selected are pictures whatever the patterns say (the folder search may
  // match an entry by its short alias).
  void AddPictures(const std::vector<std::string>& names);

  struct Members {
    std::vector<std::string> Companions;  // the entries that go with the picture
    std::vector<std::string> Ambiguous;   // the entries that carry its name and another's
  };
  // The members of the group of the picture named `picture`, as the folder is now. It is taken
  // for a picture whether or not it is there, so that this also finds the members a picture
  // will have under its new name.
  Members MembersOf(const std::string& picture) const;

  bool Has(const std::string& name) const { return entries_.count(name) != 0; }

  // A rename the run made. A picture's old name is still a picture's until the run ends, so
  // that which entries are ambiguous does not depend on the order the pictures are renamed in.
  void Renamed(const std::string& from, const std::string& to);

 private:
  enum class Owner { ThisPicture, Ambiguous, Other };
  Owner OwnerOf(const std::string& entry, const std::string& picture) const;
  bool IsPicture(std::string_view name, const std::string& picture) const;
  void PicturesWithStem(std::string_view stem, const std::string& picture,
                        std::set<std::string>& found) const;

  std::vector<std::string> patterns_;
  std::set<std::string> entries_;
  // Pictures by name beyond those the patterns match: the run's selected names, and the old
  // names of the pictures it has renamed.
  std::set<std::string> pictures_;
};

}  // namespace hizuke
