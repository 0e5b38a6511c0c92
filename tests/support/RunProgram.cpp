// SPDX-License-Identifier: MIT
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace hizuke::test {
namespace {

// Files rather than pipes: a program that fills both streams can never block on either.
std::string Drain(std::FILE* file) {
  // The child wrote through a duplicate of this descriptor, which shares its file offset, so the
  // offset stands after the output and reading must go back to the start.
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// Only the parent returns from here, with the child's pid; the child either becomes the program or
// leaves with 127. A negative `out` or `err` sends that stream to /dev/null.
pid_t Start(const std::vector<std::string>& argv, const std::string& folder, int out, int err,
            const ProgramLimits& limits) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child > 0) return child;
  const int nothing = open("/dev/null", O_RDWR);
  dup2(nothing, STDIN_FILENO);
  dup2(out < 0 ? nothing : out, STDOUT_FILENO);
  dup2(err < 0 ? nothing : err, STDERR_FILENO);
  // Set after the fork, so the limit binds the child and the program it becomes, not the tests.
  if (limits.AddressSpace != 0) {
    const rlimit limit{limits.AddressSpace, limits.AddressSpace};
    setrlimit(RLIMIT_AS, &limit);
  }
  for (const std::string& variable : limits.Environment) {
    // putenv keeps the pointer rather than a copy; the strings live in the child's copy of
    // `limits` until execv.
    putenv(const_cast<char*>(variable.c_str()));
  }
  // The folder changes before execv, so a relative argv[0] is looked up from `folder`. _exit skips
  // the exit handlers and stream buffers copied from the parent.
  if (chdir(folder.c_str()) != 0) _exit(127);
  execv(args[0], args.data());
  _exit(127);
}

void SetOutcome(int status, ProgramResult& result) {
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
}

}  // namespace

std::string FindOnPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& folder,
                         const ProgramLimits& limits) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (out == nullptr || err == nullptr) throw std::runtime_error("tmpfile failed");
  const pid_t child = Start(argv, folder, fileno(out), fileno(err), limits);

  ProgramResult result;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(limits.Seconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      result.TimedOut = true;
      kill(child, SIGKILL);
      // SIGKILL cannot be caught, so this wait ends soon; it reaps the child and fills `status`,
      // giving Signal 9 and ExitCode -1 beside TimedOut.
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  SetOutcome(status, result);
  result.Out = Drain(out);
  result.Err = Drain(err);
  return result;
}

// The default limits set no address space, and their Seconds are not applied: only RunProgram
// watches the time.
pid_t StartProgram(const std::vector<std::string>& argv, const std::string& folder) {
  return Start(argv, folder, -1, -1, {});
}

ProgramResult WaitForProgram(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  ProgramResult result;
  SetOutcome(status, result);
  return result;
}

}  // namespace hizuke::test
