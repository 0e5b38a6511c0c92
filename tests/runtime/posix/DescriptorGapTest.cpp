// SPDX-License-Identifier: MIT
// A file read the looking way (an O_PATH look, then the file reopened through /proc) holds
// two descriptors, closed in one call where they are neighbours. Wherever the numbers fall,
// closing the file closes its own two and no other: with a free number below two that the
// test holds, the file's are not neighbours, and the test's stay open.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/PosixSeams.h"
#include "tests/support/ReadWhole.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

TEST(DescriptorGapTest, ClosingAFileClosesItsOwnDescriptorsOnly) {
  const test::TempFolder folder;
  folder.WriteFile("a.jpg", "the file's bytes");
  OpenedFolder held = test::PosixSeams::OpenFolderLookingFirst(folder.Path() + "/");
  ASSERT_TRUE(held);
  const int gap = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int first = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int second = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(gap, 0);
  close(gap);
  EXPECT_EQ(test::ReadWholeFile(*held, "a.jpg"), "the file's bytes");
  EXPECT_NE(fcntl(first, F_GETFD), -1) << "another's descriptor was closed";
  EXPECT_NE(fcntl(second, F_GETFD), -1) << "another's descriptor was closed";
  close(first);
  close(second);
}

}  // namespace
}  // namespace hizuke
