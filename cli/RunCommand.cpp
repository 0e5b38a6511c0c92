// SPDX-License-Identifier: MIT
#include "cli/RunCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/Console.h"
#include "cli/ConsoleHost.h"
#include "cli/DryRunTime.h"
#include "cli/FolderCensus.h"
#include "engine/RenameRun.h"
#include "platform/runtime/Console.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/Paths.h"

namespace hizuke::cli {
namespace {

// The folder as a full path, so that every message names files by their full path. "." and
// leading "./" steps are taken off rather than kept in the middle of the path.
std::string FullFolder(RunTime& runTime, const std::optional<std::string>& given) {
  const std::string cwd = runTime.CurrentDirectory();
  if (!given) return cwd;
  if (IsAbsolute(*given)) return *given;
  std::string rest = *given;
  const char delimiter = runTime.PathDelimiter();
  while (rest.size() >= 2 && rest[0] == '.' && (rest[1] == delimiter || rest[1] == '/')) {
    rest.erase(0, 2);
  }
  if (rest.empty() || rest == ".") return cwd;
  return MakeRunFolder(cwd, runTime) + rest;
}

// The error line for the file that stopped the run, in the format of every other error. The
// open error's message names the file itself, as the platform's message does everywhere.
std::string StopLine(const std::exception& error, const std::string& file) {
  const auto* platform = dynamic_cast<const Exception*>(&error);
  return FileErrorLine(file, platform != nullptr ? platform->Message() : error.what());
}

struct Outcome {
  std::string ErrorLine;       // empty when every run went to its end
  bool FolderChanged = false;  // the folder is no longer the one opened: nothing more is asked
};

RunKind KindOf(const Command& command) {
  return command.Chosen == Action::ShortToLong ? RunKind::ShortToLong : RunKind::LongToShort;
}

// The window's options, and what the command line adds to them: *.jpeg files and HEIF
// pictures, the camera's time, companions, names of any length and a time shift, as the
// command asks.
RunOptions OptionsOf(const Command& command) {
  RunOptions options;
  options.Patterns.emplace_back(JpegPattern);
  AddHeifPictures(options);
  options.Exif = command.Exif ? ExifUse::Read : ExifUse::Ignore;
  options.ShiftMinutes = command.ShiftMinutes;
  options.Companions = command.Companions;
  if (command.AnyLength) {
    options.ShortNames = IsUndatedName;
    options.DatedNames = IsDatedShape;
    options.RestoredName = UndatedNameOf;
  }
  return options;
}

// The runs of one command on the folder it holds, each the engine's one run. Each run takes
// only names that the runs before it did not try (ConsoleHost::TriedBefore), so that a full
// run, whatever it renamed, is followed by one over the names after it, and the runs end.
Outcome RunAll(Folder& folder, ConsoleHost& host, const Command& command,
               const RunOptions& options) {
  do {
    host.BeginRun();
    try {
      Run(folder, host, KindOf(command), options);
    } catch (const EFolderChanged& e) {
      return {FileErrorLine(WithoutTrailingDelimiter(folder.Path()), e.Message()), true};
    } catch (const std::exception& e) {
      return {StopLine(e, folder.Path() + host.Stopper().value_or(""))};
    }
  } while (command.All && host.RunSelected() == MaxRunNames);
  return {};
}

void PrintNotes(Console& console, const Command& command, const ConsoleHost& host,
                const Census& census) {
  // A count of names left alone, on stderr; with -v each name had a line of its own.
  const auto countLeftAlone = [&](std::size_t count, const std::string& pattern) {
    if (!command.Verbose && count > 0) console.Note(FormatText(pattern, {std::to_string(count)}));
  };
  countLeftAlone(
      census.LongNames,
      TranslatedPlural("%s name longer than 12 bytes was left alone (--any-length takes it)",
                       "%s names longer than 12 bytes were left alone (--any-length takes them)",
                       census.LongNames));
  countLeftAlone(
      census.Unnamed,
      TranslatedPlural("%s name with characters the code page cannot hold was left alone",
                       "%s names with characters the code page cannot hold were left alone",
                       census.Unnamed));
  if (!command.Verbose) {
    for (const std::string& note : host.RefusalNotes()) console.Note(note);
  }
  // Names the last run did not take: the selectable ones it neither kept nor stopped at.
  const std::size_t kept =
      host.RunSelected() > host.RunRenamed() ? host.RunSelected() - host.RunRenamed() : 0;
  if (host.RunSelected() == MaxRunNames && census.Selectable > kept) {
    console.Note(FormatText(Translated("one run takes at most %s files; run again for any left."),
                            {std::to_string(MaxRunNames)}));
  }
}

// The folder's counts for the notes, once the runs are done, from the last run's own search
// where that saw every name; the folder is looked at again only when a full run may have
// left names it did not take, or a run stopped on an error.
Census CensusAfterRuns(Folder& folder, Console& console, const Command& command,
                       const RunOptions& options, const ConsoleHost& host, bool stoppedOnError) {
  const auto leftAlone = [&](const std::string& name, const char* why) {
    if (command.Verbose) {
      console.Out(FormatText(Translated("%s: left alone (%s)"), {name, Translated(why)}));
    }
  };
  const bool searchSawAll = host.RunSelected() < MaxRunNames;
  const RunKind kind = KindOf(command);
  if (searchSawAll && !stoppedOnError) {
    return CensusAfterRun(folder, kind, host.RunPassedOver(),
                          host.RunSelected() - host.RunRenamed(), leftAlone);
  }
  return TakeCensus(folder, kind, options, leftAlone);
}

}  // namespace

int UsageError(const std::string& error) {
  Console console;
  console.Note(error);
  console.Err(FormatText(Translated("Try '%s --help'."), {"hizuke-cli"}));
  return kUsageError;
}

bool OutputWritten() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  const int error = errno;
  // The C library's reason is in the user's language too.
  Console().Note(error == 0 ? Translated("cannot write to standard output")
                            : FormatText(Translated("cannot write to standard output: %s"),
                                         {std::strerror(error)}));
  return false;
}

int RunCommand(RunTime& system, const Command& command) {
  const std::string folder = FullFolder(system, command.Folder);
  if (!system.DirectoryExists(folder)) {
    return UsageError(folder + ": " + Translated("not a folder"));
  }
  Console console;
  DryRunTime dryRun(system);
  RunTime& runTime = command.DryRun ? static_cast<RunTime&>(dryRun) : system;
  const std::string runFolder = MakeRunFolder(folder, runTime);
  ConsoleHost host(folder, runFolder,
                   {command.DryRun, command.Verbose, command.Verbose,
                    command.Progress && StandardErrorIsTerminal(), command.KeepGoing},
                   console);
  // One folder, opened and locked once for every run of the command and the look after them.
  OpenedFolder held = runTime.OpenFolder(runFolder);
  if (!held) {
    console.Note(folder + ": " +
                 FormatText(Translated("cannot read the folder: %s"),
                            {Translated(RefusalText(held.Why()))}));
    return kStoppedOnError;
  }
  // The console's host waits for another run as long as it takes.
  if (!HoldForRun(*held, host)) return kStoppedOnError;
  const RunOptions options = OptionsOf(command);
  const Outcome outcome = RunAll(*held, host, command, options);

  const Census census = outcome.FolderChanged ? Census{}
                                              : CensusAfterRuns(*held, console, command, options,
                                                                host, !outcome.ErrorLine.empty());
  // The method is chosen by the first rename that works on the file system.
  if (command.Verbose && host.Renamed() > 0 && !command.DryRun) {
    console.Out(FormatText(Translated("rename method: %s"),
                           {Translated(held->Questions().RenameMethod())}));
  }
  std::fflush(stderr);
  console.Out(host.Summary());
  const bool written = OutputWritten();
  PrintNotes(console, command, host, census);
  if (!outcome.ErrorLine.empty()) console.Err(outcome.ErrorLine);
  return host.AllWentWell() && written ? kDone : kStoppedOnError;
}

}  // namespace hizuke::cli
