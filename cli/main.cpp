// SPDX-License-Identifier: MIT
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ConsoleHost.h"
#include "cli/DryRunTime.h"
#include "cli/Version.h"
#include "engine/RenameRun.h"
#include "platform/runtime/Console.h"
#include "platform/runtime/Exceptions.h"

namespace hizuke::cli {
namespace {

constexpr int kDone = 0;
constexpr int kStoppedOnError = 1;
constexpr int kUsageError = 2;

void PrintLine(std::FILE* to, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), to);
  std::fputc('\n', to);
}

int UsageError(const std::string& error) {
  PrintLine(stderr, "hizuke-cli: " + error);
  std::fputs("Try 'hizuke-cli --help'.\n", stderr);
  return kUsageError;
}

int RunCommand(RunTime& system, const Command& command) {
  const std::string folder = command.Folder.value_or(system.CurrentDirectory());
  if (!system.DirectoryExists(folder)) return UsageError("not a folder: " + folder);

  DryRunTime dryRun(system);
  RunTime& runTime = command.DryRun ? static_cast<RunTime&>(dryRun) : system;
  ConsoleHost host(folder, command.DryRun, StandardErrorIsTerminal());
  const auto run = command.Chosen == Action::ShortToLong ? RunShortToLong : RunLongToShort;
  std::string error;
  try {
    run(runTime, host);
  } catch (const std::exception& e) {
    error = e.what();
  }
  std::fflush(stderr);
  PrintLine(stdout, host.Summary());
  if (host.Selected() == MaxRunNames) {
    std::fprintf(stderr, "hizuke-cli: one run takes at most %zu files; run again for any left.\n",
                 MaxRunNames);
  }
  if (error.empty()) return kDone;
  std::fflush(stdout);
  PrintLine(stderr, WithFullStop(error, system.CharWidth()));
  return kStoppedOnError;
}

}  // namespace

int Main(int argc, char** argv) {
  const ParseResult parse = ParseCommandLine(CommandLineArguments(argc, argv));
  if (!parse.Parsed) return UsageError(parse.Error);
  switch (parse.Parsed->Chosen) {
    case Action::Help:
      std::fputs(UsageText(), stdout);
      return kDone;
    case Action::Version:
      std::fputs("hizuke-cli " HIZUKE_VERSION "\n", stdout);
      return kDone;
    default:
      return RunCommand(RunTime::Default(), *parse.Parsed);
  }
}

}  // namespace hizuke::cli

int main(int argc, char** argv) { return hizuke::cli::Main(argc, argv); }
