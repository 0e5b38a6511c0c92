// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/RenameRun.h"
#include "platform/runtime/RunTime.h"
#include "tests/support/PrintRefusal.h"

namespace hizuke::test {

// The folder at `path`, opened as a run opens it (with its one trailing delimiter); the test
// fails when it cannot be.
inline std::unique_ptr<Folder> Opened(const std::string& path,
                                      RunTime& runTime = RunTime::Default()) {
  OpenedFolder opened = runTime.OpenFolder(MakeRunFolder(path, runTime));
  EXPECT_TRUE(opened) << path << ": " << RefusalText(opened.Why());
  return opened.Take();
}

}  // namespace hizuke::test
