// SPDX-License-Identifier: MIT
// The drives of a Linux machine, from the mount table: which mounts a path can reach, which
// one holds a folder, and the labels they show.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime/Drives.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixMounts.h"
#include "tests/support/Mounts.h"

namespace hizuke {
namespace {

using posix::MountEntry;

// A container's table as the kernel writes it: the root after the mounts on it, two mounts
// stacked on /dev/shm, a point with a space, a bind mount of a folder, a mount covered by
// one made later on the folder above it, and a line that is not in the format.
constexpr std::string_view kTable =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw\n"
    "26 24 0:24 / /dev/shm rw,relatime - tmpfs lower rw\n"
    "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
    "31 26 0:28 / /dev/shm rw,relatime - tmpfs upper rw\n"
    "40 28 8:1 / /media/my\\040card rw,nosuid shared:5 master:1 - vfat /dev/sdb1 rw\n"
    "42 28 0:50 / /mnt/a rw - fuse /srv/a\\134b rw\n"
    "43 28 0:51 / /mnt rw - tmpfs over rw\n"
    "41 43 254:0 /home/u/pics /mnt/pics rw - ext4 /dev/vda rw\n"
    "44 43 0:52 / /mnt/b\\011tab rw - nfs4 server:/export rw\n"
    "not a mount line\n"
    "45 28 0:53 / relative rw - tmpfs bad rw";

std::vector<std::string> PointsOf(const std::vector<MountEntry>& mounts) {
  std::vector<std::string> points;
  for (const MountEntry& mount : mounts) points.push_back(mount.Point);
  return points;
}

TEST(DrivesTest, OnlyMountsALookupCanReachAreTaken) {
  const std::vector<MountEntry> mounts = posix::ReachableMounts(kTable);
  const std::vector<std::string> expected = {"/proc",          "/dev", "/",         "/dev/shm",
                                             "/media/my card", "/mnt", "/mnt/pics", "/mnt/b\ttab"};
  EXPECT_EQ(PointsOf(mounts), expected);
  ASSERT_EQ(mounts.size(), expected.size());
  EXPECT_EQ(mounts[3].Source, "upper");  // the one on top
  EXPECT_EQ(mounts[4].Type, "vfat");
  EXPECT_EQ(mounts[4].Source, "/dev/sdb1");
  EXPECT_EQ(mounts[7].Source, "server:/export");
  // The covered mount's escaped source is read all the same.
  const std::vector<MountEntry> covered =
      posix::ReachableMounts("42 28 0:50 / /mnt/a rw - fuse /srv/a\\134b rw\n");
  ASSERT_EQ(covered.size(), 1u);
  EXPECT_EQ(covered[0].Source, "/srv/a\\b");
}

TEST(DrivesTest, AFolderIsHeldByTheLongestMountPointAboveIt) {
  const std::vector<MountEntry> mounts = posix::ReachableMounts(kTable);
  const struct {
    const char* Path;
    const char* Holder;  // nullptr: none
  } cases[] = {
      {"/media/my card/DCIM", "/media/my card"},
      {"/media/my card", "/media/my card"},
      {"/media/my cardx", "/"},  // a whole part of the path, not a prefix of its bytes
      {"/mnt/pics/2024", "/mnt/pics"},
      {"/mnt/a/x", "/mnt"},  // the covered mount holds nothing any more
      {"/mnt/b\ttab/c", "/mnt/b\ttab"},
      {"/dev/shm/x", "/dev/shm"},
      {"/", "/"},
      {"/home/u", "/"},
      {"relative/path", nullptr},
  };
  for (const auto& c : cases) {
    const MountEntry* holder = posix::MountHolding(mounts, c.Path);
    if (c.Holder == nullptr) {
      EXPECT_EQ(holder, nullptr) << c.Path;
    } else {
      ASSERT_NE(holder, nullptr) << c.Path;
      EXPECT_EQ(holder->Point, c.Holder) << c.Path;
    }
  }
}

TEST(DrivesTest, LabelsAreReadFromTheirLinksNames) {
  EXPECT_EQ(posix::LabelFromLinkName("CARD"), "CARD");
  EXPECT_EQ(posix::LabelFromLinkName("My\\x20Card"), "My Card");
  EXPECT_EQ(posix::LabelFromLinkName("a\\x2Fb\\x2f"), "a/b/");
  EXPECT_EQ(posix::LabelFromLinkName("\\xe5\\x86\\x99\\xe7\\x9c\\x9f"), "写真");
  EXPECT_EQ(posix::LabelFromLinkName("x\\x4"), "x\\x4");    // cut short
  EXPECT_EQ(posix::LabelFromLinkName("x\\xZZ"), "x\\xZZ");  // no hex digits
}

// This machine's own table: the root is a drive, and the current folder's drive is listed.
TEST(DrivesTest, TheRootAndTheCurrentFoldersDriveAreListed) {
  const std::vector<TDrive> drives = MountedDrives(RunTime::Default());
  const auto listed = [&](const std::string& root) {
    return std::any_of(drives.begin(), drives.end(),
                       [&](const TDrive& drive) { return drive.Root == root; });
  };
  EXPECT_TRUE(listed("/"));
  const std::string current = RunTime::Default().CurrentDirectory();
  const std::string root = DriveRootOf(current);
  EXPECT_TRUE(listed(root)) << root;
  EXPECT_EQ(current.rfind(root, 0), 0u);
  EXPECT_EQ(DriveCurrentFolder(RunTime::Default(), root), current);
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end(),
                             [](const TDrive& a, const TDrive& b) { return a.Root < b.Root; }));
}

// A FUSE pass-through mounted for the test is a drive of its own, and holds what is in it.
TEST(DrivesTest, AMountedVolumeIsADriveAndHoldsItsFolders) {
  test::TestMount mount(test::FileSystemKind::Bindfs);
  if (!mount.Mounted()) GTEST_SKIP() << mount.WhyNot();
  const std::vector<TDrive> drives = MountedDrives(RunTime::Default());
  EXPECT_TRUE(std::any_of(drives.begin(), drives.end(),
                          [&](const TDrive& drive) { return drive.Root == mount.Path(); }));
  EXPECT_EQ(DriveRootOf(mount.Path()), mount.Path());
  EXPECT_EQ(DriveRootOf(mount.Path() + "/DCIM/100"), mount.Path());
  EXPECT_NE(DriveRootOf(mount.Path() + "x"), mount.Path());
  // Not the current folder's drive: it opens at its root.
  EXPECT_EQ(DriveCurrentFolder(RunTime::Default(), mount.Path()), mount.Path());
}

}  // namespace
}  // namespace hizuke
