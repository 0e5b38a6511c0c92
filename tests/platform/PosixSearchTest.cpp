// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/runtime/RunTime.h"
#include "platform/runtime/Wildcard.h"
#include "tests/support/SearchOrder.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::TempFolder;

using test::NamesInSearchOrder;

// Runs the folder search over a temporary folder of files, links, a folder, a FIFO and a socket,
// and checks which names it gives, in which order, and that it returns its descriptor. googletest
// builds a new fixture for each test, so SetUp fills a folder for each. The counts of 8 and 6
// below rest on that list: one more plain .jpg file raises both.
class PosixSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("a.jpg", "a");
    folder_.WriteFile("U.JPG", "u");
    folder_.WriteFile(".hidden.jpg", "h");
    folder_.WriteFile("x.jpgx", "no");
    folder_.WriteFile("x.png", "no");
    folder_.MakeFolder("folder.jpg");
    folder_.MakeFifo("fifo.jpg");
    folder_.MakeSymlink("link.jpg", "a.jpg");
    folder_.MakeSymlink("dangling.jpg", "nowhere");
    folder_.MakeSocket("socket.jpg");
  }
  TempFolder folder_;
};

TEST_F(PosixSearchTest, FindsEveryKindOfEntryInDirectoryOrder) {
  // The order is the file system's own, so the listing is filtered but not sorted.
  std::vector<std::string> expected;
  for (const std::string& name : folder_.NamesInDirectoryOrder()) {
    if (MatchesMask(name, "*.jpg")) expected.push_back(name);
  }
  ASSERT_EQ(expected.size(), 8u);
  EXPECT_EQ(NamesInSearchOrder(folder_.Path() + "/*.jpg"), expected);
}

TEST_F(PosixSearchTest, AttributeMaskLeavesOutHiddenEntriesAndFolders) {
  // Of the 8 matches this mask drops .hidden.jpg and folder.jpg; the links, even the dangling one,
  // the FIFO and the socket stay.
  const std::vector<std::string> found = NamesInSearchOrder(folder_.Path() + "/*.jpg", faArchive);
  EXPECT_EQ(std::count(found.begin(), found.end(), ".hidden.jpg"), 0);
  EXPECT_EQ(std::count(found.begin(), found.end(), "folder.jpg"), 0);
  EXPECT_EQ(found.size(), 6u);
}

TEST_F(PosixSearchTest, SearchIsClosedWhenDroppedHalfway) {
  const int before = test::OpenDescriptorCount();
  {
    const auto search = RunTime::Default().FindFirst(folder_.Path() + "/*.jpg", faAnyFile);
    std::string name;
    ASSERT_TRUE(search->Next(name));
    EXPECT_EQ(test::OpenDescriptorCount(), before + 1);
  }
  EXPECT_EQ(test::OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace hizuke
