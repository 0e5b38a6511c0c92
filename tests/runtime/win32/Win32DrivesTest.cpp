// SPDX-License-Identifier: MIT
// The drives of a Windows machine, in code page 932: a drive's current folder is handed on
// only when its bytes name exactly that folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime/Drives.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/RunTime.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::TempFolder;

// The process's current folder set for the object's lifetime, then put back.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::wstring& folder) {
    wchar_t old[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH + 1, old);
    old_ = old;
    changed_ = SetCurrentDirectoryW(folder.c_str()) != 0;
  }
  ~ScopedCurrentFolder() { SetCurrentDirectoryW(old_.c_str()); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;
  bool Changed() const { return changed_; }

 private:
  std::wstring old_;
  bool changed_ = false;
};

// The drive's root from the path alone: no drive Z: need be there.
TEST(Win32DrivesTest, ADrivesRootIsFoundFromThePath) {
  EXPECT_EQ(DriveRootOf("z:\\tmp"), "Z:\\");
  EXPECT_EQ(DriveRootOf("C:tmp"), "");
}

TEST(Win32DrivesTest, DrivesAreTheDriveLetters) {
  const std::vector<TDrive> drives = MountedDrives(RunTime::Default());
  ASSERT_FALSE(drives.empty());
  for (const TDrive& drive : drives) EXPECT_EQ(PathRoot(drive.Root), drive.Root);
  TempFolder folder;
  const std::string root = DriveRootOf(folder.Path());
  EXPECT_TRUE(std::any_of(drives.begin(), drives.end(), [&](const TDrive& drive) {
    return drive.Root == root;
  })) << root;
}

TEST(Win32DrivesTest, ADriveOpensAtItsCurrentFolder) {
  TempFolder folder;
  folder.MakeFolder(L"写真");
  const ScopedCurrentFolder current(folder.WidePathOf(L"写真"));
  ASSERT_TRUE(current.Changed());
  const std::string root = DriveRootOf(folder.Path());
  EXPECT_EQ(DriveCurrentFolder(RunTime::Default(), root),
            folder.PathOf(test::InCodePage932(L"写真")));
}

// "café" has no form in code page 932; its best-fit look-alike "cafe" is another folder.
TEST(Win32DrivesTest, ACurrentFolderWithNoExactNameOpensAtTheRoot) {
  TempFolder folder;
  folder.MakeFolder(L"caf\u00E9");
  folder.MakeFolder("cafe");
  const ScopedCurrentFolder current(folder.WidePathOf(L"caf\u00E9"));
  ASSERT_TRUE(current.Changed());
  const std::string root = DriveRootOf(folder.Path());
  EXPECT_EQ(DriveCurrentFolder(RunTime::Default(), root), root);
}

}  // namespace
}  // namespace hizuke
