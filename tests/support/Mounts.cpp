// SPDX-License-Identifier: MIT
#include "tests/support/Mounts.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/support/RunProgram.h"

namespace hizuke::test {
namespace {

constexpr char kOwnerFile[] = "mount-owner";

std::string FindProgram(const std::string& name) {
  for (const char* folder : {"/usr/bin/", "/usr/sbin/", "/bin/", "/sbin/"}) {
    const std::string path = folder + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::string WithoutTrailingNewlines(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Runs a program found on the usual paths; false, with `why`, when it is missing or fails.
bool RunTool(const std::vector<std::string>& argv, std::string* out, std::string* why) {
  std::vector<std::string> command = argv;
  command[0] = FindProgram(argv[0]);
  if (command[0].empty()) {
    if (why != nullptr) *why = argv[0] + " is not installed";
    return false;
  }
  const ProgramResult result = RunProgram(command, "/", {.Seconds = 20});
  if (out != nullptr) *out = WithoutTrailingNewlines(result.Out);
  if (result.ExitCode == 0) return true;
  if (why != nullptr) {
    *why = argv[0] +
           " failed: " + WithoutTrailingNewlines(result.Err.empty() ? result.Out : result.Err);
  }
  return false;
}

void Unmount(const std::string& path) {
  if (!RunTool({"fusermount", "-u", path}, nullptr, nullptr) &&
      !RunTool({"umount", path}, nullptr, nullptr)) {
    RunTool({"umount", "-l", path}, nullptr, nullptr);
  }
}

std::string FuseUnusable() {
  const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd < 0) return std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
  close(fd);
  return "";
}

bool OwnerIsGone(const std::string& base) {
  std::ifstream owner(base + "/" + kOwnerFile);
  pid_t pid = 0;
  return owner >> pid && pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

// A test process that died before its end (a crash, or killed at its time limit) leaves its
// mount behind; the next one takes it away. Only mounts whose owner is gone are touched, so
// tests running side by side keep theirs.
void UnmountAbandoned() {
  std::ifstream mounts("/proc/self/mounts");
  std::vector<std::string> abandoned;
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string device;
    std::string point;
    fields >> device >> point;
    const std::filesystem::path mountPoint(point);
    const std::string base = mountPoint.parent_path().string();
    if (mountPoint.filename() == "mnt" &&
        mountPoint.parent_path().filename().string().rfind("hizuke-test-", 0) == 0 &&
        OwnerIsGone(base)) {
      abandoned.push_back(base);
    }
  }
  for (const std::string& base : abandoned) {
    Unmount(base + "/mnt");
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
  }
}

// Whether every thread of the process is stopped, as /proc/PID/task/TID/stat says: the state
// follows the command name's closing parenthesis.
bool AllThreadsStopped(pid_t pid) {
  std::error_code error;
  bool any = false;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream file(task.path() / "stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos || name + 2 >= stat.size()) return false;
    if (stat[name + 2] != 'T' && stat[name + 2] != 't') return false;
    any = true;
  }
  return any;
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

TestMount::TestMount(FileSystemKind kind, std::string options) : path_(base_.Path() + "/mnt") {
  UnmountAbandoned();
  base_.MakeFolder("mnt");
  base_.WriteFile(kOwnerFile, std::to_string(getpid()));
  fuse_ = kind != FileSystemKind::Tmpfs;
  if (fuse_) why_ = FuseUnusable();
  if (why_.empty()) mounted_ = MountAs(kind, options);
  if (!mounted_ && why_.empty()) why_ = "not mounted";
  if (!why_.empty()) why_ = std::string(NameOf(kind)) + " cannot be mounted here: " + why_;
}

TestMount::~TestMount() {
  if (mounted_) Unmount(path_);
}

pid_t TestMount::DaemonPid() const {
  if (!mounted_ || !fuse_) return 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream file(entry.path() / "cmdline", std::ios::binary);
    std::vector<std::string> argv;
    for (std::string arg; std::getline(file, arg, '\0');) argv.push_back(arg);
    // The daemon is the program that mounted, with the mount point as its last argument.
    if (argv.size() >= 2 && argv.back() == path_ &&
        std::filesystem::path(argv.front()).filename() == daemon_) {
      return static_cast<pid_t>(std::stol(name));
    }
  }
  return 0;
}

StoppedProcess::StoppedProcess(pid_t pid)
    : pid_(pid), stopped_(pid > 0 && kill(pid, SIGSTOP) == 0) {
  // The signal reaches the threads one by one. Until all have stopped, one of them could
  // still take a request from the mount, and its caller would then wait past any kill.
  for (int wait = 0; stopped_ && !AllThreadsStopped(pid_) && wait < 2000; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (stopped_ && !AllThreadsStopped(pid_)) {
    kill(pid_, SIGCONT);
    stopped_ = false;
  }
}

StoppedProcess::~StoppedProcess() {
  if (stopped_) kill(pid_, SIGCONT);
}

bool TestMount::Run(const std::vector<std::string>& argv, std::string* out) {
  return RunTool(argv, out, &why_);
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

bool TestMount::MountAs(FileSystemKind kind, const std::string& options) {
  switch (kind) {
    case FileSystemKind::Tmpfs:
      return Run({"mount", "-t", "tmpfs", "-o", "size=64m", "hizuke-test", path_});
    case FileSystemKind::Bindfs:
      base_.MakeFolder("source");
      backing_ = base_.PathOf("source");
      daemon_ = "bindfs";
      return Run({"bindfs", backing_, path_});
    case FileSystemKind::Vfat:
      return MakeImage("mkfs.vfat") && Run({"fusefat", "-o", "rw+", image_, path_});
    case FileSystemKind::Exfat: {
      // exfat-fuse run by root asks for a block device.
      std::string loop;
      if (!MakeImage("mkfs.exfat") || !Run({"losetup", "--find", "--show", image_}, &loop)) {
        return false;
      }
      const bool mounted = options.empty() ? Run({"mount.exfat-fuse", loop, path_})
                                           : Run({"mount.exfat-fuse", "-o", options, loop, path_});
      // Detaching a device in use only marks it: it goes with the unmount, on every path.
      RunTool({"losetup", "-d", loop}, nullptr, nullptr);
      return mounted;
    }
  }
  return false;
}

}  // namespace hizuke::test
