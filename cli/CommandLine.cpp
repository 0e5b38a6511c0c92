// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <string_view>
#include <utility>

#include "platform/runtime/Language.h"

namespace hizuke::cli {
namespace {

// Turns the words of the command line into a Command, or into one error text for the user, giving
// up at the first fault it meets. ParseCommandLine walks the arguments once: options go to
// TakeShift or TakeSwitch, which write straight into the Command, and the remaining words are
// collected. After the walk the first word is looked up as the action and the second is taken as
// the folder, so options may stand before, between or after them. Whether an option fits the
// action is checked then too, because the action may come last.
std::optional<Action> RunAction(const std::string& word) {
  if (word == "short-to-long") return Action::ShortToLong;
  if (word == "long-to-short") return Action::LongToShort;
  return std::nullopt;
}

// Parsed stays empty on every failure and is set on every success, so a caller can tell them apart
// by it alone.
ParseResult Failure(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

// Works by position: the sign comes off first, then the place of the colon fixes where everything
// else must be. For "-1:30" the rest is "1:30", the colon is at 1, the size is 1 + 3, and the
// result is -(1 * 60 + 3 * 10 + 0) = -90.
std::optional<std::int32_t> ParseShift(const std::string& text) {
  std::string_view rest = text;
  const bool back = !rest.empty() && rest[0] == '-';
  // One sign at most is removed: in "+-1:00" the second stays and fails the digit check.
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  const std::size_t colon = rest.find(':');
  // Six digits keep the sum well inside 32 bits: 999999:59 is 59,999,999 minutes.
  constexpr std::size_t kMostHourDigits = 6;
  // A text without a colon is refused here as well, since find then gives npos, which is greater
  // than the limit. The size test wants exactly two characters after the colon, so "1:5" and
  // "1:050" fail, and the reads at colon + 1 and colon + 2 below stay inside the text.
  if (colon == 0 || colon > kMostHourDigits || rest.size() != colon + 3) return std::nullopt;
  std::int32_t hours = 0;
  for (const char digit : rest.substr(0, colon)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    hours = hours * 10 + (digit - '0');
  }
  const char tens = rest[colon + 1];
  const char ones = rest[colon + 2];
  if (tens < '0' || tens > '5' || ones < '0' || ones > '9') return std::nullopt;
  const std::int32_t minutes = hours * 60 + (tens - '0') * 10 + (ones - '0');
  // The sign is applied to the whole sum, not to the hours: "-0:30" has zero hours and must still
  // give -30.
  return back ? -minutes : minutes;
}

namespace {

// An option that is a switch alone; false when `argument` is none of them.
bool TakeSwitch(const std::string& argument, Command& command, const char*& exifOption) {
  // Arguments are compared whole, so short options cannot be run together: "-nv" is unknown, "-n
  // -v" is not.
  if (argument == "--dry-run" || argument == "-n") {
    command.DryRun = true;
  } else if (argument == "--exif" || argument == "--no-exif") {
    // The last of --exif and --no-exif wins. ExifChosen is needed beside it because Exif alone
    // cannot tell a given --exif from the default. exifOption keeps the spelling for an error in
    // ParseCommandLine; it points at a literal, so it does not depend on the argument's lifetime.
    command.Exif = argument == "--exif";
    command.ExifChosen = true;
    exifOption = argument == "--exif" ? "--exif" : "--no-exif";
  } else if (argument == "--no-companions") {
    command.Companions = false;
  } else if (argument == "--any-length") {
    command.AnyLength = true;
  } else if (argument == "--verbose" || argument == "-v") {
    command.Verbose = true;
  } else if (argument == "--all") {
    command.All = true;
  } else if (argument == "--keep-going" || argument == "-k") {
    command.KeepGoing = true;
  } else if (argument == "--no-progress") {
    command.Progress = false;
  } else {
    return false;
  }
  return true;
}

constexpr std::string_view kShiftOption = "--shift";

// The shift of "--shift=V", or of "--shift V" (the value is the next word, whatever it is, so
// that "--shift -1:00" works too); what is wrong with it, if anything.
std::optional<std::string> TakeShift(const std::vector<std::string>& arguments, std::size_t& at,
                                     Command& command) {
  const std::string& argument = arguments[at];
  // The caller passes only the bare option or a text starting with "--shift=", so whatever is not
  // the bare word carries its value after the "=".
  const bool joined = argument != kShiftOption;
  if (!joined && at + 1 == arguments.size()) {
    return FormatText(Translated("%s needs a value"), {kShiftOption});
  }
  // The joined form skips the 7 characters of the option and the "=". The other form moves the
  // caller's loop index on to the value, so that the loop does not take "-1:00" for an option
  // next; the check above has made sure there is such a word. "--shift=" leaves an empty value,
  // which ParseShift refuses.
  const std::string value = joined ? argument.substr(kShiftOption.size() + 1) : arguments[++at];
  const std::optional<std::int32_t> minutes = ParseShift(value);
  if (!minutes) {
    return FormatText(Translated("not a time shift: %s (give it as [+|-]H:MM)"), {value});
  }
  command.ShiftMinutes = *minutes;
  command.ShiftChosen = true;
  return std::nullopt;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  Command command;
  std::vector<std::string> words;
  bool optionsEnded = false;
  // Read only when ExifChosen is set, and TakeSwitch sets the two together, so this first value
  // never reaches a message.
  const char* exifOption = "--exif";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument count as words. After "--" everything does, so a folder
    // whose name starts with "-" can be given.
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      words.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      // Help and version end the walk at once: later arguments are not looked at and no command
      // word is needed. A fault in an earlier argument has already been returned.
      command.Chosen = Action::Help;
      return {command, {}};
    } else if (argument == "--version") {
      command.Chosen = Action::Version;
      return {command, {}};
    } else if (argument == kShiftOption || argument.starts_with("--shift=")) {
      if (std::optional<std::string> error = TakeShift(arguments, i, command)) {
        return Failure(std::move(*error));
      }
    } else if (!TakeSwitch(argument, command, exifOption)) {
      return Failure(FormatText(Translated("unknown option: %s"), {argument}));
    }
  }
  if (words.empty()) return Failure(Translated("missing command: short-to-long or long-to-short"));
  const std::optional<Action> action = RunAction(words[0]);
  if (!action) return Failure(FormatText(Translated("unknown command: %s"), {words[0]}));
  if (words.size() > 2) return Failure(Translated("too many arguments"));
  command.Chosen = *action;
  // Tests that an option was given, not what it was set to: "--exif" or "--shift=0:00" with
  // long-to-short is refused although neither changes a default. With several such options the
  // first in this list is named, whatever their order on the command line.
  for (const auto& [chosen, option] :
       {std::pair{command.ExifChosen, exifOption}, std::pair{command.ShiftChosen, "--shift"},
        std::pair{command.KeepGoing, "--keep-going"}}) {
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

// Passed to Translated as a single message and not through FormatText. The options and commands
// are written out by hand, so a change in RunAction, TakeSwitch or TakeShift needs the same change
// here.
std::string UsageText() {
  return Translated(
      "Usage: hizuke-cli [-n] [-v] [-k] [--all] [--any-length] [--no-exif]\n"
      "                  [--shift=[+|-]H:MM] [--no-companions] short-to-long [DIR]\n"
      "       hizuke-cli [-n] [-v] [--all] [--any-length] [--no-companions]\n"
      "                  long-to-short [DIR]\n"
      "       hizuke-cli --help | --version\n"
      "\n"
      "Puts the minute each picture was taken in front of the names of DIR's *.jpg and\n"
      "*.jpeg files and of the files that go with each picture, or takes it off again.\n"
      "DIR is the current folder when not given.\n"
      "\n"
      "  short-to-long  names of at most 12 bytes get a dated name, for example\n"
      "                 DSC00012.JPG -> 1999-04-14 09;05 DSC00012.JPG\n"
      "                 The time is the file's TimeDate tag, else the time its camera\n"
      "                 recorded (EXIF DateTimeOriginal, else DateTimeDigitized) as the\n"
      "                 camera's clock showed it, else its last-write time, shown with\n"
      "                 \"_\" before the name: 1999-04-14 09;05_DSC00012.JPG\n"
      "  long-to-short  dated names get their short name back\n"
      "      --any-length\n"
      "                 names of any length: short-to-long takes every name that is not\n"
      "                 dated yet (IMG_20240615_143210.jpg), long-to-short every name\n"
      "                 that starts like \"1999-04-14 09;05 \"\n"
      "      --no-companions\n"
      "                 rename the pictures alone. Without it the files named after a\n"
      "                 picture go with it (DSC0001.ARW, DSC0001.xmp, DSC0001.JPG.xmp,\n"
      "                 DSC0001.THM, DSC0001.WAV beside DSC0001.JPG): they are renamed\n"
      "                 together, or none of them is\n"
      "      --no-exif  short-to-long: the window's times only, the tag, else the\n"
      "                 last-write time; --exif, the default, reads EXIF times too\n"
      "      --shift=[+|-]H:MM\n"
      "                 short-to-long: add this to every time, for a camera whose clock\n"
      "                 was wrong (--shift=-1:00 takes an hour off)\n"
      "  -k, --keep-going\n"
      "                 short-to-long: a file that would stop the run is told on stderr\n"
      "                 and keeps its name; the run goes on with the next one\n"
      "  -n, --dry-run  print each planned \"old -> new\" and change nothing; a rename\n"
      "                 that would be refused says why\n"
      "  -v, --verbose  print \"old -> new\" for each rename (companions indented below),\n"
      "                 \"old: kept (reason)\" for each refusal and the names left alone,\n"
      "                 and after a real run how the file system renamed\n"
      "      --all      run again until every name is done (one run takes at most 5001)\n"
      "      --no-progress\n"
      "                 no progress line on a terminal during a long run\n"
      "  -h, --help     show this text\n"
      "      --version  show the version\n"
      "\n"
      "An existing name is never replaced: that file keeps its name, and so do its\n"
      "companions. A file that stops the run is named on stderr\n"
      "(\"hizuke-cli: /full/path/b.jpg: <why>.\"); the files renamed before it keep\n"
      "their new names. The summary counts them all:\n"
      "  N selected, R renamed[ with C companions], K kept[, F failed]\n"
      "  [, 1 stopped the run, M not reached]\n"
      "A rename refused for another reason than a taken name is counted on stderr by\n"
      "its reason (\"hizuke-cli: 4 kept: permission denied\").\n"
      "Exit status: 0 every file renamed, or kept because its new name was taken;\n"
      "1 a rename refused for another reason, a file that stopped the run or failed, a\n"
      "folder that cannot be read, or output that cannot be written; 2 the command line\n"
      "was not understood.\n"
      "\n"
      "A folder of phone pictures (IMG_20240615_143210.jpg), looked at, then renamed:\n"
      "  hizuke-cli -n --any-length --all short-to-long ~/Pictures/phone\n"
      "  hizuke-cli -v --any-length --all short-to-long ~/Pictures/phone\n"
      "A card from a camera whose clock was an hour ahead:\n"
      "  hizuke-cli --shift=-1:00 short-to-long /media/card/DCIM/100MSDCF\n");
}

}  // namespace hizuke::cli
