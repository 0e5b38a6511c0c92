// SPDX-License-Identifier: MIT
// The POSIX folder search's own promise: a search holds one descriptor, and gives it back
// when it goes, done or not. What every OS's search promises is in the contract suite.
#include <gtest/gtest.h>

#include "platform/runtime/RunTime.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::TempFolder;

TEST(PosixSearchTest, SearchIsClosedWhenDroppedHalfway) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "a");
  folder.WriteFile("b.jpg", "b");
  const int before = test::OpenDescriptorCount();
  {
    const auto search = RunTime::Default().FindFirst(folder.Path() + "/*.jpg", faAnyFile);
    std::string name;
    ASSERT_TRUE(search->Next(name));
    EXPECT_EQ(test::OpenDescriptorCount(), before + 1);
  }
  EXPECT_EQ(test::OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace hizuke
