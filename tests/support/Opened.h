// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/RenameRun.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::test {

// The folder at `path`, opened as a run opens it (with its one trailing delimiter); the test
// fails when it cannot be.
inline std::unique_ptr<Folder> Opened(const std::string& path,
                                      RunTime& runTime = RunTime::Default()) {
  std::string why;
  std::unique_ptr<Folder> folder = runTime.OpenFolder(MakeRunFolder(path, runTime), &why);
  EXPECT_NE(folder, nullptr) << path << ": " << why;
  return folder;
}

}  // namespace hizuke::test
