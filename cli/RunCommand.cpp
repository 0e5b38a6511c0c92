// SPDX-License-Identifier: MIT
#include "cli/RunCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/ConsoleHost.h"
#include "cli/DryRunTime.h"
#include "cli/FolderCensus.h"
#include "engine/RenameRun.h"
#include "platform/runtime/Console.h"
#include "platform/runtime/Exceptions.h"

namespace hizuke::cli {
namespace {

void PrintLine(std::FILE* to, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), to);
  std::fputc('\n', to);
}

bool IsAbsolute(const std::string& path, const RunTime& runTime) {
  const char delimiter = runTime.PathDelimiter();
  if (!path.empty() && (path[0] == delimiter || path[0] == '/')) return true;
  // A drive letter: only where the delimiter is the backslash.
  return delimiter == '\\' && path.size() >= 2 && path[1] == ':';
}

// The folder as a full path, so that every message names files by their full path. "." and
// leading "./" steps are taken off rather than kept in the middle of the path.
std::string FullFolder(RunTime& runTime, const std::optional<std::string>& given) {
  const std::string cwd = runTime.CurrentDirectory();
  if (!given) return cwd;
  if (IsAbsolute(*given, runTime)) return *given;
  std::string rest = *given;
  const char delimiter = runTime.PathDelimiter();
  while (rest.size() >= 2 && rest[0] == '.' && (rest[1] == delimiter || rest[1] == '/')) {
    rest.erase(0, 2);
  }
  if (rest.empty() || rest == ".") return cwd;
  return MakeRunFolder(cwd, runTime) + rest;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The error line for the file that stopped the run. The open error names the file itself.
std::string StopLine(const std::exception& error, const std::string& file, CharWidthRule width) {
  const auto* platform = dynamic_cast<const Exception*>(&error);
  const std::string message = WithFullStop(error.what(), width);
  if (platform != nullptr && dynamic_cast<const EFOpenError*>(platform) != nullptr) return message;
  return "hizuke-cli: " + file + ": " + message;
}

struct Outcome {
  std::string ErrorLine;  // empty when every run went to its end
};

Outcome RunAll(Folder& folder, ConsoleHost& host, const Command& command) {
  do {
    host.BeginRun();
    try {
      if (command.Chosen == Action::ShortToLong) {
        RunShortToLongIn(folder, host, command.Exif ? ExifUse::Read : ExifUse::Ignore);
      } else {
        RunLongToShortIn(folder, host);
      }
    } catch (const std::exception& e) {
      return {StopLine(e, folder.Path() + host.Stopper().value_or(""), folder.CharWidth())};
    }
  } while (command.All && host.RunSelected() == MaxRunNames && host.RunRenamed() > 0);
  return {};
}

void PrintNotes(const Command& command, const ConsoleHost& host, const Census& census) {
  if (!command.Verbose && census.LongNames > 0) {
    PrintLine(stderr, "hizuke-cli: " +
                          Counted(census.LongNames, "name longer than 12 bytes was",
                                  "names longer than 12 bytes were") +
                          " left alone");
  }
  if (!command.Verbose && census.JpegNames > 0) {
    PrintLine(stderr,
              "hizuke-cli: " + Counted(census.JpegNames, ".jpeg file was", ".jpeg files were") +
                  " left alone (only *.jpg names are renamed)");
  }
  // Names the last run did not take: the selectable ones it neither kept nor stopped at.
  const std::size_t kept =
      host.RunSelected() > host.RunRenamed() ? host.RunSelected() - host.RunRenamed() : 0;
  if (host.RunSelected() == MaxRunNames && census.Selectable > kept) {
    std::fprintf(stderr, "hizuke-cli: one run takes at most %zu files; run again for any left.\n",
                 MaxRunNames);
  }
}

// The folder's counts for the notes, once the runs are done. Taking the dates off leaves
// nothing alone to tell of: the folder is looked at again only when a full run may have left
// names it did not take. Dating counts its long names from its own search where that saw
// them all.
Census CensusAfterRuns(Folder& folder, const Command& command, const ConsoleHost& host,
                       bool stoppedOnError) {
  const auto leftAlone = [&](const std::string& name, const char* why) {
    if (command.Verbose) PrintLine(stdout, name + ": left alone (" + why + ")");
  };
  const bool searchSawAll = host.RunSelected() < MaxRunNames;
  if (command.Chosen != Action::ShortToLong) {
    return searchSawAll ? Census{} : TakeCensus(folder, IsDatedName, false, leftAlone);
  }
  if (searchSawAll && !stoppedOnError) {
    return CensusAfterDating(folder, host.RunPassedOver(), host.RunSelected() - host.RunRenamed(),
                             leftAlone);
  }
  return TakeCensus(folder, IsShortName, true, leftAlone);
}

}  // namespace

int UsageError(const std::string& error) {
  PrintLine(stderr, "hizuke-cli: " + error);
  std::fputs("Try 'hizuke-cli --help'.\n", stderr);
  return kUsageError;
}

bool OutputWritten() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  const int error = errno;
  std::string line = "hizuke-cli: cannot write to standard output";
  if (error != 0) line += std::string(": ") + std::strerror(error);
  PrintLine(stderr, line);
  return false;
}

int RunCommand(RunTime& system, const Command& command) {
  const std::string folder = FullFolder(system, command.Folder);
  if (!system.DirectoryExists(folder)) return UsageError("not a folder: " + folder);

  DryRunTime dryRun(system);
  RunTime& runTime = command.DryRun ? static_cast<RunTime&>(dryRun) : system;
  ConsoleHost host(folder, {command.DryRun, command.Verbose, command.Exif || command.Verbose,
                            StandardErrorIsTerminal()});
  // One folder, opened and locked once for every run of the command and the look after them.
  std::string why;
  const std::unique_ptr<Folder> held =
      HoldRunFolder(runTime, MakeRunFolder(folder, runTime), host, &why);
  if (held == nullptr) {
    PrintLine(stderr, "hizuke-cli: cannot read folder " + folder + ": " + why);
    return kStoppedOnError;
  }
  const Outcome outcome = RunAll(*held, host, command);

  const Census census = CensusAfterRuns(*held, command, host, !outcome.ErrorLine.empty());
  // The method is chosen by the first rename that works on the file system.
  if (command.Verbose && host.Renamed() > 0 && !command.DryRun) {
    PrintLine(stdout, "rename method: " + held->RenameMethod());
  }
  std::fflush(stderr);
  PrintLine(stdout, host.Summary());
  const bool written = OutputWritten();
  PrintNotes(command, host, census);
  if (!outcome.ErrorLine.empty()) PrintLine(stderr, outcome.ErrorLine);
  return outcome.ErrorLine.empty() && written ? kDone : kStoppedOnError;
}

}  // namespace hizuke::cli
