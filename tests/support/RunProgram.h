// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hizuke::test {

struct ProgramResult {
  int ExitCode = -1;  // -1 when it did not exit by itself (a signal, or the time limit)
  int Signal = 0;
  bool TimedOut = false;
  std::string Out;
  std::string Err;
};

struct ProgramLimits {
  double Seconds = 60;                        // killed after this long
  std::uint64_t AddressSpace = 0;             // RLIMIT_AS in bytes; 0 for none
  std::vector<std::string> Environment = {};  // NAME=VALUE, added to the program's
};

// Put before a program's argv: it runs as the unprivileged user "nobody", for whom
// permissions hold (the tests run as root). A program that cannot be started so exits 127.
inline const std::vector<std::string> AsNobody = {"/usr/bin/setpriv", "--reuid=65534",
                                                  "--regid=65534", "--clear-groups"};

// The full path of `program` in a folder of PATH, or "" when no folder has it.
std::string FindOnPath(const std::string& program);

// Runs a program to its end in `folder`, with no standard input, and collects what it wrote.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& folder,
                         const ProgramLimits& limits = {});

// Starts a program with its output thrown away; WaitForProgram reaps it.
pid_t StartProgram(const std::vector<std::string>& argv, const std::string& folder);
ProgramResult WaitForProgram(pid_t child);

}  // namespace hizuke::test
