// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "engine/Companions.h"
#include "engine/RunHost.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

// The dated prefix a group's renames put on or take off: each member's new name is its name
// with `From` at its start replaced by `To`.
struct PrefixChange {
  std::string From;
  std::string To;
  std::string Forward(const std::string& name) const { return To + name.substr(From.size()); }
  std::string Back(const std::string& name) const { return From + name.substr(To.size()); }
};

// Renames the picture `from` to `to` with its companions, each given its new name by
// `change`, as one group: the companions first, the picture last, so that the picture's own
// name tells whether its group is done. A companion that has its new name already (a run
// killed in the middle left it so) counts as done. When any rename of the group is refused,
// every member under its new name is given its old name back, and the picture keeps its name:
// the outcome is that refusal, with StoppedBy naming the file it is about when that is not
// the picture. One more run after a kill at any moment therefore finishes each group or puts
// it back, and every picture ends with its companions under one kind of name.
FileOutcome RenameGroup(Folder& folder, CompanionIndex& index, const std::string& from,
                        const std::string& to, const PrefixChange& change);

}  // namespace hizuke
