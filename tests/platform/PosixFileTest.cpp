// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixParts.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::LocalTime;
using test::ScopedTimeZone;
using test::TempFolder;

// Checks whole-file reads, renames and last-write times against real files, links, folders and a
// FIFO made in a TempFolder. Reads, plain renames and times go through the default RunTime, while
// the hard-link rename is called directly from the posix namespace. Times come back in packed DOS
// form and are compared as local time, so a ScopedTimeZone must be in force before a test builds
// or compares one.
RunTime& System() { return RunTime::Default(); }

TEST(PosixReadTest, ReadsThroughALinkToARegularFile) {
  TempFolder folder;
  const std::string bytes = "\xFF\xD8 the target's bytes";
  folder.WriteFile("big.jpg", bytes);
  folder.MakeSymlink("link.jpg", "big.jpg");
  EXPECT_EQ(System().ReadWholeFile(folder.PathOf("link.jpg")).View(), bytes);
}

TEST(PosixReadTest, AnythingButARegularFileIsTheOpenError) {
  TempFolder folder;
  folder.MakeFolder("folder.jpg");
  folder.MakeFifo("fifo.jpg");  // must not wait for a writer
  folder.MakeSymlink("dangling.jpg", "nowhere");
  // A device reached through a link: reading /dev/zero to its end would never finish, and
  // /dev/null would pass for an empty file.
  folder.MakeSymlink("zero.jpg", "/dev/zero");
  folder.MakeSymlink("null.jpg", "/dev/null");
  folder.MakeSymlink("loop.jpg", "loop.jpg");
  // Counted before the reads, so a descriptor left open by a refused file shows up in the
  // comparison after the loop.
  const int descriptors = test::OpenDescriptorCount();
  for (const char* name :
       {"folder.jpg", "fifo.jpg", "dangling.jpg", "zero.jpg", "null.jpg", "loop.jpg", "gone.jpg"}) {
    const std::string path = folder.PathOf(name);
    EXPECT_THAT([&] { System().ReadWholeFile(path); },
                testing::ThrowsMessage<EFOpenError>("ﾌｧｲﾙ " + path + " は開けません"))
        << name;
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

TEST(PosixRenameTest, NeverReplacesADanglingLink) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "A");
  folder.MakeSymlink("dangling.jpg", "nowhere");
  // The link's target does not exist, so an existence check that follows links would call the name
  // free, and a plain POSIX rename would then replace the link.
  EXPECT_FALSE(System().RenameFile(folder.PathOf("a.jpg"), folder.PathOf("dangling.jpg")));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.jpg", "dangling.jpg"}));
  EXPECT_EQ(folder.ReadFile("a.jpg"), "A");
}

TEST(PosixRenameTest, LinkFallbackNeverReplacesEither) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "A");
  folder.WriteFile("b.jpg", "B");
  folder.MakeFolder("d.jpg");
  EXPECT_FALSE(posix::RenameByLink(folder.PathOf("a.jpg"), folder.PathOf("b.jpg")));
  EXPECT_EQ(folder.ReadFile("b.jpg"), "B");
  EXPECT_TRUE(posix::RenameByLink(folder.PathOf("a.jpg"), folder.PathOf("c.jpg")));
  // Folders cannot be hard-linked: refused, and left where they were.
  EXPECT_FALSE(posix::RenameByLink(folder.PathOf("d.jpg"), folder.PathOf("e.jpg")));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(folder.ReadFile("c.jpg"), "A");
}

// Without a time the fields are default ones, so the caller's comparison fails instead of an empty
// result being read.
DateTimeFields LastWrite(const TempFolder& folder, const std::string& name) {
  const auto packed = System().LastWriteDosTime(folder.PathOf(name));
  if (!packed) return {};
  return DecodeDateTime(FileDateToDateTime(*packed));
}

TEST(PosixFileTimeTest, LocalTimeInTwoSecondSteps) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "");
  std::time_t instant;
  {
    // POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC.
    const ScopedTimeZone tokyo("JST-9");
    instant = LocalTime(2003, 5, 6, 10, 31, 59);
    folder.SetLastWrite("a.jpg", instant);
    // DOS times hold seconds halved: 59 / 2 gives 29, which decodes to 58.
    EXPECT_EQ(LastWrite(folder, "a.jpg"), (DateTimeFields{2003, 5, 6, 10, 31, 58, 0}));
  }
  // The file is untouched; only the zone changes, so 10:31:58 in Tokyo reads as 01:31:58.
  const ScopedTimeZone utc("UTC0");
  EXPECT_EQ(LastWrite(folder, "a.jpg"), (DateTimeFields{2003, 5, 6, 1, 31, 58, 0}));
}

TEST(PosixFileTimeTest, ALinkHasItsOwnTime) {
  const ScopedTimeZone utc("UTC0");
  TempFolder folder;
  folder.WriteFile("target.jpg", "");
  folder.MakeSymlink("link.jpg", "target.jpg");
  folder.SetLastWrite("target.jpg", LocalTime(2001, 1, 1, 0, 0, 0));
  folder.SetLastWrite("link.jpg", LocalTime(2002, 2, 2, 2, 2, 2));
  // Different years show which entry was read: following the link would give 2001 here.
  EXPECT_EQ(LastWrite(folder, "link.jpg").Year, 2002);
  EXPECT_EQ(LastWrite(folder, "target.jpg").Year, 2001);
}

}  // namespace
}  // namespace hizuke
