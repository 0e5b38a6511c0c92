// SPDX-License-Identifier: MIT
#include "tests/support/Mounts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/RunProgram.h"

namespace hizuke::test {
namespace {

std::string FindProgram(const std::string& name) {
  for (const char* folder : {"/usr/bin/", "/usr/sbin/", "/bin/", "/sbin/"}) {
    const std::string path = folder + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::string FuseUnusable() {
  const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd < 0) return std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
  close(fd);
  return "";
}

}  // namespace

const char* NameOf(FileSystemKind kind) {
  switch (kind) {
    case FileSystemKind::Tmpfs:
      return "tmpfs";
    case FileSystemKind::Bindfs:
      return "bindfs";
    case FileSystemKind::Vfat:
      return "vfat";
    case FileSystemKind::Exfat:
      return "exfat";
  }
  return "?";
}

TestMount::TestMount(FileSystemKind kind) : path_(base_.Path() + "/mnt") {
  base_.MakeFolder("mnt");
  fuse_ = kind != FileSystemKind::Tmpfs;
  if (fuse_) why_ = FuseUnusable();
  if (why_.empty()) mounted_ = MountAs(kind);
  if (!mounted_ && why_.empty()) why_ = "not mounted";
  if (!why_.empty()) why_ = std::string(NameOf(kind)) + " cannot be mounted here: " + why_;
}

TestMount::~TestMount() {
  if (mounted_ && !(fuse_ && Run({"fusermount", "-u", path_})) && !Run({"umount", path_})) {
    Run({"umount", "-l", path_});
  }
  if (!loop_.empty()) Run({"losetup", "-d", loop_});
}

bool TestMount::Run(const std::vector<std::string>& argv, std::string* out) {
  std::vector<std::string> command = argv;
  command[0] = FindProgram(argv[0]);
  if (command[0].empty()) {
    why_ = argv[0] + " is not installed";
    return false;
  }
  const ProgramResult result = RunProgram(command, "/", {.Seconds = 20});
  if (out != nullptr) *out = result.Out;
  if (result.ExitCode == 0) return true;
  why_ = argv[0] + " failed: " + (result.Err.empty() ? result.Out : result.Err);
  while (!why_.empty() && why_.back() == '\n') why_.pop_back();
  return false;
}

bool TestMount::MakeImage(const char* mkfs) {
  image_ = base_.PathOf("image");
  const int fd = open(image_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const bool sized = fd >= 0 && ftruncate(fd, 64 << 20) == 0;
  if (fd >= 0) close(fd);
  if (!sized) {
    why_ = "no room for a 64 MiB image";
    return false;
  }
  return Run({mkfs, image_});
}

bool TestMount::MountAs(FileSystemKind kind) {
  switch (kind) {
    case FileSystemKind::Tmpfs:
      return Run({"mount", "-t", "tmpfs", "-o", "size=64m", "hizuke-test", path_});
    case FileSystemKind::Bindfs:
      base_.MakeFolder("source");
      return Run({"bindfs", base_.PathOf("source"), path_});
    case FileSystemKind::Vfat:
      return MakeImage("mkfs.vfat") && Run({"fusefat", "-o", "rw+", image_, path_});
    case FileSystemKind::Exfat: {
      // exfat-fuse run by root asks for a block device.
      if (!MakeImage("mkfs.exfat") || !Run({"losetup", "--find", "--show", image_}, &loop_)) {
        return false;
      }
      while (!loop_.empty() && loop_.back() == '\n') loop_.pop_back();
      return Run({"mount.exfat-fuse", loop_, path_});
    }
  }
  return false;
}

}  // namespace hizuke::test
