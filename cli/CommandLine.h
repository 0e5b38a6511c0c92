// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hizuke::cli {

enum class Action { ShortToLong, LongToShort, Help, Version };

struct Command {
  Action Chosen = Action::Help;
  std::optional<std::string> Folder;  // none: the current folder
  bool DryRun = false;
  bool Exif = true;               // short-to-long: EXIF times before last-write times
  bool ExifChosen = false;        // --exif or --no-exif was given
  std::int32_t ShiftMinutes = 0;  // short-to-long: added to every capture time
  bool ShiftChosen = false;       // --shift was given
  bool Companions = true;         // each picture is renamed with the files named after it
  bool AnyLength = false;         // names of any length, dated ones known by their shape
  bool Verbose = false;           // a line for every entry
  bool All = false;               // runs again while a full run renamed something
  bool KeepGoing = false;  // short-to-long only: a file that fails is told, and the run goes on
  bool Progress = true;    // the progress line, where stderr is a terminal
};

// "[+|-]H:MM" as minutes: at most six digits of hours, minutes 00 to 59; nothing for any other
// text.
std::optional<std::int32_t> ParseShift(const std::string& text);

// The command, or the reason the words do not make one.
struct ParseResult {
  std::optional<Command> Parsed;
  std::string Error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// In the user's language.
std::string UsageText();

}  // namespace hizuke::cli
