// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/RunCommand.h"
#include "hizuke/Config.h"
#include "platform/runtime/Console.h"
#include "platform/runtime/Language.h"

namespace hizuke::cli {

// Turns the command line into one action and its exit status. The language is set before parsing,
// so that errors and the usage text can come out translated.
int Main(int argc, char** argv) {
  UseUserLanguage();
  const ParseResult parse = ParseCommandLine(CommandLineArguments(argc, argv));
  if (!parse.Parsed) return UsageError(parse.Error);
  switch (parse.Parsed->Chosen) {
    case Action::Help:
      WriteText(stdout, UsageText());
      // Output is buffered, so a failed write may show only at this flush; it then changes the
      // exit status.
      return OutputWritten() ? kDone : kStoppedOnError;
    case Action::Version:
      WriteText(stdout, "hizuke-cli " HIZUKE_VERSION "\n");
      return OutputWritten() ? kDone : kStoppedOnError;
    default:
      return RunCommand(RunTime::Default(), *parse.Parsed);
  }
}

}  // namespace hizuke::cli

int main(int argc, char** argv) { return hizuke::cli::Main(argc, argv); }
