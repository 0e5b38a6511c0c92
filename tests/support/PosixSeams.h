// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "platform/runtime/posix/PosixTestHelper.h"

namespace hizuke::test {

// The tests' way to the POSIX layer's rename and read seams (posix::PosixTestHelper), whose
// only friend this is.
class PosixSeams {
 public:
  using RenameMethod = posix::RenameMethod;

  // Nothing is kept in this class: each method hands its arguments on unchanged and gives back the
  // helper's own answer. An empty result is passed on as empty, not turned into some default
  // method.
  static std::optional<RenameMethod> RenameMethodOf(const std::string& path) {
    return posix::PosixTestHelper::RenameMethodOf(path);
  }
  static void RememberRenameMethod(const std::string& path, RenameMethod method) {
    posix::PosixTestHelper::RememberRenameMethod(path, method);
  }
  static void ForgetRenameMethods() { posix::PosixTestHelper::ForgetRenameMethods(); }
  // Three states are passed on: true, false and empty. Empty is not the same as false.
  static void SetAnswersByPath(std::optional<bool> answer) {
    posix::PosixTestHelper::SetAnswersByPath(answer);
  }
  // The Set methods are static and no object of this class stands behind them, so leaving a test's
  // scope undoes nothing here.
  static void SetBetweenLinkAndUnlink(posix::LinkStepHook hook) {
    posix::PosixTestHelper::SetBetweenLinkAndUnlink(hook);
  }
  static void SetUnlinkFault(posix::UnlinkFault fault) {
    posix::PosixTestHelper::SetUnlinkFault(fault);
  }
  // The result may hold a refusal instead of a folder, so check it before Take(), as Opened does.
  static OpenedFolder OpenFolderReadingWith(const std::string& runFolder, posix::ReadCall read) {
    return posix::PosixTestHelper::OpenFolderReadingWith(runFolder, read);
  }
  static OpenedFolder OpenFolderReadingAtWith(const std::string& runFolder,
                                              posix::ReadAtCall readAt) {
    return posix::PosixTestHelper::OpenFolderReadingAtWith(runFolder, readAt);
  }
  static OpenedFolder OpenFolderLookingFirst(const std::string& runFolder) {
    return posix::PosixTestHelper::OpenFolderLookingFirst(runFolder);
  }
};

}  // namespace hizuke::test
