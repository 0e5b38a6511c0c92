// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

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
    } else {
      return Failure("unknown option: " + argument);
    }
  }
  if (words.empty()) return Failure("missing command: short-to-long or long-to-short");
  const std::optional<Action> action = RunAction(words[0]);
  if (!action) return Failure("unknown command: " + words[0]);
  if (words.size() > 2) return Failure("too many arguments");
  command.Chosen = *action;
  if (command.Exif && command.Chosen != Action::ShortToLong) {
    return Failure("--exif goes with short-to-long only");
  }
  if (words.size() == 2) {
    // An empty folder would become the root folder once its delimiter is added.
    if (words[1].empty()) return Failure("the folder must not be empty");
    command.Folder = words[1];
  }
  return {command, {}};
}

const char* UsageText() {
  return "Usage: hizuke-cli [--dry-run] short-to-long [DIR]\n"
         "       hizuke-cli [--dry-run] long-to-short [DIR]\n"
         "       hizuke-cli --help | --version\n"
         "\n"
         "Puts the minute each picture was taken in front of the names of DIR's *.jpg files,\n"
         "or takes it off again. DIR is the current folder when not given.\n"
         "\n"
         "  short-to-long  names of at most 12 bytes get a dated name, for example\n"
         "                 DSC00012.JPG -> 1999-04-14 09;05 DSC00012.JPG\n"
         "                 (\"_\" before the name when the time is the file's last-write time)\n"
         "  long-to-short  dated names get their short name back\n"
         "  -n, --dry-run  print each planned \"old -> new\" and change nothing\n"
         "  -h, --help     show this text\n"
         "      --version  show the version\n"
         "\n"
         "At most 5001 files are renamed by one run; run again for more. An existing name is\n"
         "never replaced: that file keeps its name.\n"
         "Exit status: 0 done, 1 stopped on an error (the files renamed before it keep their\n"
         "new names), 2 the command line was not understood.\n";
}

}  // namespace hizuke::cli
