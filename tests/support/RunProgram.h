#pragma once

#include <string>
#include <vector>

namespace hizuke::test {

struct ProgramResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Runs a program to its end in `folder`, with no standard input, and collects what it wrote.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& folder);

}  // namespace hizuke::test
