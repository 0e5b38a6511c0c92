// SPDX-License-Identifier: MIT
// The read-ahead hint opens only regular files: an open alone can set a FIFO's writer going
// or make a device act, so anything else is left unopened, as inotify sees it.
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/Opened.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

TEST(ReadAheadTest, AHintOpensNothingButARegularFile) {
  const test::TempFolder folder;
  folder.MakeFifo("fifo.jpg");
  folder.MakeSymlink("link.jpg", "fifo.jpg");
  folder.WriteFile("a.jpg", std::string(8192, 'x'));
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.PathOf("fifo.jpg").c_str(), IN_OPEN), 0);
  ASSERT_GE(inotify_add_watch(watch, folder.PathOf("a.jpg").c_str(), IN_OPEN), 0);
  const auto held = test::Opened(folder.Path());
  for (const char* name : {"fifo.jpg", "link.jpg"}) held->WillRead(name);
  char events[4096];
  EXPECT_LT(read(watch, events, sizeof events), 0) << "the FIFO was opened";
  // The watch itself works: the regular file, not cached or cached, is looked at.
  held->WillRead("a.jpg");
  const ssize_t seen = read(watch, events, sizeof events);
  EXPECT_GT(seen, 0) << "the hint opened no regular file either";
  close(watch);
}

}  // namespace
}  // namespace hizuke
