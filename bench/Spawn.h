// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace hizuke::bench {

inline constexpr const char* kLauncherFlag = "--launch-and-measure";

struct SpawnResult {
  int ExitCode = -1;
  double Seconds = 0;
  std::string Out;
};

// Runs a program to its end with its output (both streams) collected, timing it. It starts in
// `folder` when one is named, else in this program's current folder.
SpawnResult Spawn(const std::vector<std::string>& argv, const std::string& folder = {});

// The peak resident memory of `argv` alone, in MiB. A child's high-water mark counts the
// memory of the process it was forked from until it execs, so the program is started from a
// freshly exec'd, small copy of this benchmark (see RunAsLauncher) rather than from here.
double PeakRssMiB(const std::string& self, const std::vector<std::string>& argv,
                  const std::string& folder = {});

// The launcher's side: runs argv[0..] and prints its peak resident memory in KiB last.
int RunAsLauncher(char** argv);

// Every contender runs on one CPU of those this benchmark may use, the one it started on
// (children inherit the mask), so that a fresh child process and the in-process floor meet
// the same core and caches, and `taskset -c 12-14 hizuke-bench` keeps to those CPUs. The
// CPU, or -1 when the mask cannot be set.
int PinToOneCpu();

bool IsExecutable(const std::string& path);
std::string FindOnPath(const std::string& program);

}  // namespace hizuke::bench
