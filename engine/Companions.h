// SPDX-License-Identifier: MIT
#pragma once

#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // Entries that would go with it but that the folder cannot name (Folder::CanName): no
    // run can rename them, so they are left alone rather than keep the picture from moving.
    std::vector<std::string> Unnamed;
  };
  // The members of the group of the picture named `picture`, as the folder is now. It is taken
  // for a picture whether or not it is there, so that this also finds the members a picture
  // will have under its new name.
  Members MembersOf(const std::string& picture) const;

  bool Has(std::string_view name) const;

  // A rename the run made. A picture's old name is still a picture's until the run ends, so
  // that which entries are ambiguous does not depend on the order the pictures are renamed in.
  void Renamed(const std::string& from, const std::string& to);

 private:
  // One entry starting with a string and a dot: an entry that is no picture, or a picture
  // whose stem the string is.
  struct Under {
    std::string_view Name;
    bool Picture = false;
    bool Unnamed = false;  // an entry the folder cannot name
  };
  // What the index knows of one string: whether an entry of the folder has it as its name,
  // and which entries start with it and a dot. Every name and every part of a name before
  // one of its dots has one, so that a picture's companions, and the pictures of one stem,
  // are one look-up each, whatever the size of the folder.
  struct Known {
    explicit Known(std::pmr::memory_resource* memory) : Starting(memory) {}
    bool Other = false;    // an entry that is no picture has this name
    bool Picture = false;  // a picture has, or had before the run renamed it, this name
    bool Gone = false;     // ... had: the run renamed it
    std::pmr::vector<Under> Starting;
  };
  // Strings looked up by a view, with no copy made for the look-up.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  enum class Owner { ThisPicture, Ambiguous, Other };

  const Known* Find(std::string_view name) const;
  Known* Find(std::string_view name);
  // Only for names and parts of names the index keeps (Kept).
  Known& At(std::string_view name);
  // The name's bytes, kept for the index's lifetime: every name and key is a view of them.
  std::string_view Kept(std::string_view name);
  Owner OwnerOf(std::string_view entry, const std::string& picture, const Known& stem) const;
  bool MatchesPattern(std::string_view name) const;
  void AddOther(std::string_view name, bool unnamed = false);
  void AddPicture(std::string_view name);

  std::vector<std::string> patterns_;
  // Everything the index keeps, given out in order and let go of at once with it: a run's
  // look-ups stay near each other in memory, and no piece is freed on its own.
  std::pmr::monotonic_buffer_resource memory_;
  std::pmr::unordered_map<std::string_view, Known, Hash, std::equal_to<>> known_{&memory_};
  // Whether any entry is no picture: with none, no picture has a companion, and nothing of
  // the pictures is kept.
  bool anyOther_ = false;
};

}  // namespace hizuke
