// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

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
// going with it. Where it cannot be mounted, WhyNot says why, for the test's skip. `options`
// are the mount's own (-o), for exFAT only: "uid=65534,allow_other" gives its files to user
// nobody, who may then reach them.
class TestMount {
 public:
  explicit TestMount(FileSystemKind kind, std::string options = "");
  ~TestMount();
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;

  bool Mounted() const { return why_.empty(); }
  const std::string& WhyNot() const { return why_; }
  const std::string& Path() const { return path_; }
  // The folder a pass-through mount (bindfs) shows, where another program may change it
  // without the kernel knowing; "" for the others.
  std::string BackingPath() const { return backing_; }
  // The FUSE daemon serving the mount, found by its command line; 0 when there is none or
  // it is not known (bindfs's is).
  pid_t DaemonPid() const;

 private:
  // Runs a program found on the usual paths; false, with why_, when it fails.
  bool Run(const std::vector<std::string>& argv, std::string* out = nullptr);
  bool MountAs(FileSystemKind kind, const std::string& options);
  bool MakeImage(const char* mkfs);

  TempFolder base_;
  std::string path_;
  std::string image_;
  std::string backing_;
  std::string why_;
  std::string daemon_;  // the FUSE daemon's program name, where it is known
  bool fuse_ = false;
  bool mounted_ = false;
};

// A process stopped (SIGSTOP) for the object's lifetime and continued at its end, on every
// path: a FUSE daemon stopped so stands for a mount that does not answer. Keep the lifetime
// short, since every program that looks into the mount waits as long.
class StoppedProcess {
 public:
  explicit StoppedProcess(pid_t pid);
  ~StoppedProcess();
  StoppedProcess(const StoppedProcess&) = delete;
  StoppedProcess& operator=(const StoppedProcess&) = delete;
  bool Stopped() const { return stopped_; }

 private:
  pid_t pid_;
  bool stopped_;
};

}  // namespace hizuke::test
