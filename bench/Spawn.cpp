// SPDX-License-Identifier: MIT
#include "bench/Spawn.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

// Runs other programs for the benchmarks and measures their wall time or peak memory. Spawn starts
// a child, waits for it and returns its exit code, seconds and output. PeakRssMiB goes through
// Spawn too, but starts this program again as a launcher: RunAsLauncher runs the real command, and
// its last output line carries the figure back. Pinning affects children as well, because they
// inherit the CPU set.
extern char** environ;

namespace hizuke::bench {

SpawnResult Spawn(const std::vector<std::string>& argv, const std::string& folder) {
  // A file, unlike a pipe, does not fill up and block the child, so nothing has to be read while
  // the clock runs.
  std::FILE* out = std::tmpfile();
  if (out == nullptr) throw std::runtime_error("tmpfile failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawn needs the null at the end. It does not search PATH, so argv[0] must be a path, and
  // the pointers are valid only while `argv` lives.
  args.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child;
  if (posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const auto stop = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);

  SpawnResult result;
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Seconds = std::chrono::duration<double>(stop - start).count();
  // The child wrote through the same file offset, which now stands at the end.
  std::rewind(out);
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0) result.Out.append(buffer, got);
  std::fclose(out);
  return result;
}

double PeakRssMiB(const std::string& self, const std::vector<std::string>& argv,
                  const std::string& folder) {
  std::vector<std::string> launch = {self, kLauncherFlag};
  launch.insert(launch.end(), argv.begin(), argv.end());
  const SpawnResult result = Spawn(launch, folder);
  // The last match is the launcher's own line, even if the program printed the same words. The 13
  // below is the length of that key; 20480 KiB gives 20 MiB.
  const std::size_t at = result.Out.rfind("peak_rss_kib=");
  if (result.ExitCode != 0 || at == std::string::npos) {
    throw std::runtime_error(argv[0] + " failed:\n" + result.Out);
  }
  return std::stod(result.Out.substr(at + 13)) / 1024.0;
}

int RunAsLauncher(char** argv) {
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv);
    // Reached only when execv fails; _exit leaves the parent's copied stdio buffers unflushed.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  // The leading newline puts the key on its own line when the child's output ends without one.
  std::printf("\npeak_rss_kib=%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int PinToOneCpu() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
  int cpu = sched_getcpu();
  if (cpu < 0 || !CPU_ISSET(cpu, &allowed)) {
    // Falls back to the lowest allowed CPU, for example 12 when 12 to 14 are allowed.
    for (cpu = 0; cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed); ++cpu) {
    }
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

bool IsExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + program;
    // Empty PATH entries are skipped, and the first match wins. The result is a path, as Spawn
    // needs.
    if (!folder.empty() && IsExecutable(candidate)) return candidate;
  }
  return {};
}

}  // namespace hizuke::bench
