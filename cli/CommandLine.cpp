// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <utility>

#include "platform/runtime/Language.h"

namespace hizuke::cli {
namespace {

std::optional<Action> RunAction(const std::string& word) {
  if (word == "short-to-long") return Action::ShortToLong;
  if (word == "long-to-short") return Action::LongToShort;
  return std::nullopt;
}

ParseResult Failure(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  Command command;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      words.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      command.Chosen = Action::Help;
      return {command, {}};
    } else if (argument == "--version") {
      command.Chosen = Action::Version;
      return {command, {}};
    } else if (argument == "--dry-run" || argument == "-n") {
      command.DryRun = true;
    } else if (argument == "--exif") {
      command.Exif = true;
    } else if (argument == "--verbose" || argument == "-v") {
      command.Verbose = true;
    } else if (argument == "--all") {
      command.All = true;
    } else if (argument == "--keep-going" || argument == "-k") {
      command.KeepGoing = true;
    } else if (argument == "--no-progress") {
      command.Progress = false;
    } else {
      return Failure(FormatText(Translated("unknown option: %s"), {argument}));
    }
  }
  if (words.empty()) return Failure(Translated("missing command: short-to-long or long-to-short"));
  const std::optional<Action> action = RunAction(words[0]);
  if (!action) return Failure(FormatText(Translated("unknown command: %s"), {words[0]}));
  if (words.size() > 2) return Failure(Translated("too many arguments"));
  command.Chosen = *action;
  for (const auto& [chosen, option] :
       {std::pair{command.Exif, "--exif"}, std::pair{command.KeepGoing, "--keep-going"}}) {
    if (chosen && command.Chosen != Action::ShortToLong) {
      return Failure(FormatText(Translated("%s goes with short-to-long only"), {option}));
    }
  }
  if (words.size() == 2) {
    // An empty folder would become the root folder once its delimiter is added.
    if (words[1].empty()) return Failure(Translated("the folder must not be empty"));
    command.Folder = words[1];
  }
  return {command, {}};
}

std::string UsageText() {
  return Translated(
      "Usage: hizuke-cli [-n] [-v] [-k] [--all] [--exif] short-to-long [DIR]\n"
      "       hizuke-cli [-n] [-v] [--all] long-to-short [DIR]\n"
      "       hizuke-cli --help | --version\n"
      "\n"
      "Puts the minute each picture was taken in front of the names of DIR's *.jpg files,\n"
      "or takes it off again. DIR is the current folder when not given.\n"
      "\n"
      "  short-to-long  names of at most 12 bytes get a dated name, for example\n"
      "                 DSC00012.JPG -> 1999-04-14 09;05 DSC00012.JPG\n"
      "                 The time is the file's TimeDate tag, else its last-write time,\n"
      "                 shown with \"_\" before the name: 1999-04-14 09;05_DSC00012.JPG\n"
      "  long-to-short  dated names get their short name back\n"
      "      --exif     short-to-long: a file without a tag takes the time its camera\n"
      "                 recorded (EXIF DateTimeOriginal, else DateTimeDigitized), as the\n"
      "                 camera's clock showed it, before its last-write time\n"
      "  -k, --keep-going\n"
      "                 short-to-long: a file that would stop the run is named on stderr,\n"
      "                 keeps its name, and the run goes on with the next one\n"
      "  -n, --dry-run  print each planned \"old -> new\" and change nothing; a rename that\n"
      "                 would be refused says why\n"
      "  -v, --verbose  print \"old -> new\" for each rename, \"old: kept (reason)\" for each\n"
      "                 refusal and the names left alone, and after a real run how the\n"
      "                 file system renamed\n"
      "      --all      run again until every name is done (one run takes at most 5001)\n"
      "      --no-progress\n"
      "                 no progress line on a terminal during a long run\n"
      "  -h, --help     show this text\n"
      "      --version  show the version\n"
      "\n"
      "An existing name is never replaced: that file keeps its name. A file that stops the\n"
      "run is named on stderr (\"hizuke-cli: /full/path/b.jpg: <why>.\"); the files renamed\n"
      "before it keep their new names. The summary counts them all:\n"
      "  N selected, R renamed, K kept[, F failed][, 1 stopped the run, M not reached]\n"
      "A rename refused for another reason than a taken name is counted on stderr by its\n"
      "reason (\"hizuke-cli: 4 kept: permission denied\").\n"
      "Exit status: 0 every file renamed, or kept because its new name was taken;\n"
      "1 a rename refused for another reason, a file that stopped the run or failed, a\n"
      "folder that cannot be read, or output that cannot be written; 2 the command line\n"
      "was not understood.\n"
      "\n"
      "A folder of phone pictures, looked at first, then renamed:\n"
      "  hizuke-cli -n --exif --all short-to-long ~/Pictures/phone\n"
      "  hizuke-cli -v --exif --all short-to-long ~/Pictures/phone\n");
}

}  // namespace hizuke::cli
