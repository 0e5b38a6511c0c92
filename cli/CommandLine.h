// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hizuke::cli {

enum class Action { ShortToLong, LongToShort, Help, Version };

struct Command {
  Action Chosen = Action::Help;
  std::optional<std::string> Folder;  // none: the current folder
  bool DryRun = false;
  bool Exif = false;       // short-to-long only: EXIF times before last-write times
  bool Verbose = false;    // a line for every entry
  bool All = false;        // runs again while a full run renamed something
  bool KeepGoing = false;  // short-to-long only: a file that fails is told, and the run goes on
  bool Progress = true;    // the progress line, where stderr is a terminal
};

// The command, or the reason the words do not make one.
struct ParseResult {
  std::optional<Command> Parsed;
  std::string Error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// In the user's language.
std::string UsageText();

}  // namespace hizuke::cli
