// SPDX-License-Identifier: MIT
#include "platform/runtime/Listings.h"

#include "platform/runtime/BoundedCall.h"
#include "platform/runtime/Drives.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {
namespace {

// The read's result, or EInOutError when the volume has not answered in time.
template <typename Result>
Result Answered(std::function<Result()> read) {
  // One allowance of 2000 ms covers the whole read, not each call in it: in ReadSubfolders the
  // first check, the search and the check of every name share it.
  std::optional<Result> answer = CallWithin<Result>(VolumePatience, std::move(read));
  if (!answer) throw EInOutError(DriveNotReadyMessage());
  return std::move(*answer);
}

// Sets no time bound itself, so it is called only inside a read given to Answered.
std::vector<std::string> NamesOf(RunTime& runTime, const std::string& pattern, int attributes) {
  std::vector<std::string> names;
  const auto search = runTime.FindFirst(pattern, attributes);
  for (std::string name; search->Next(name);) names.push_back(name);
  return names;
}

}  // namespace

TSubfolders ReadSubfolders(RunTime& runTime, const std::string& folder) {
  // The folder is captured by copy because the read can outlast this call: after a timeout the
  // caller's string may be gone while the thread still uses it.
  return Answered<TSubfolders>([runTime = &runTime, folder] {
    TSubfolders look;
    look.IsFolder = runTime->DirectoryExists(folder);
    if (!look.IsFolder) return look;
    // Without faHidden: hidden folders are not listed.
    for (std::string& name : NamesOf(*runTime, JoinPath(folder, "*"), faDirectory)) {
      if (name == "." || name == "..") continue;
      // Asked per name because faDirectory admits folders without shutting out plain files; the
      // name is moved only after JoinPath has used it.
      if (runTime->DirectoryExists(JoinPath(folder, name))) look.Names.push_back(std::move(name));
    }
    return look;
  });
}

std::vector<std::string> ReadNames(RunTime& runTime, const std::string& pattern, int attributes) {
  // Unlike ReadSubfolders, this drops nothing: "." and ".." stay if the search gives them.
  return Answered<std::vector<std::string>>(
      [runTime = &runTime, pattern, attributes] { return NamesOf(*runTime, pattern, attributes); });
}

std::string ReadDriveFolder(RunTime& runTime, const std::string& root) {
  return Answered<std::string>(
      [runTime = &runTime, root] { return DriveCurrentFolder(*runTime, root); });
}

}  // namespace hizuke
