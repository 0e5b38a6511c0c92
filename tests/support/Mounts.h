// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "tests/support/TempFolder.h"

namespace hizuke::test {

// The file systems a camera card or a share may have, as far as a test can mount them with
// what the machine has: FUSE from Debian's packages, and tmpfs.
enum class FileSystemKind {
  Tmpfs,   // the kernel's own, with every rename flag
  Bindfs,  // FUSE pass-through: hard links, but no RENAME_NOREPLACE
  Vfat,    // fusefat on an image made by mkfs.vfat: no hard links
  Exfat,   // exfat-fuse on a loop device over an image made by mkfs.exfat: no hard links
};
const char* NameOf(FileSystemKind kind);

// A file system of that kind mounted on a folder of its own for the object's lifetime, and
// unmounted at its end on every path (fusermount -u, else a lazy umount), its loop device
// going with it. Where it cannot be mounted, WhyNot says why, for the test's skip.
class TestMount {
 public:
  explicit TestMount(FileSystemKind kind);
  ~TestMount();
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;

  bool Mounted() const { return why_.empty(); }
  const std::string& WhyNot() const { return why_; }
  const std::string& Path() const { return path_; }

 private:
  // Runs a program found on the usual paths; false, with why_, when it fails.
  bool Run(const std::vector<std::string>& argv, std::string* out = nullptr);
  bool MountAs(FileSystemKind kind);
  bool MakeImage(const char* mkfs);

  TempFolder base_;
  std::string path_;
  std::string image_;
  std::string why_;
  bool fuse_ = false;
  bool mounted_ = false;
};

}  // namespace hizuke::test
