// SPDX-License-Identifier: MIT
#include "cli/Console.h"

#include <algorithm>

#include "platform/runtime/Console.h"
#include "platform/runtime/Messages.h"

namespace hizuke::cli {

// Writes whole lines to stdout or stderr around one overwritable progress line on stderr. Out, Err
// and Note all end in Write, which erases that line first. drawn_ carries its width from one draw
// to the next draw or erase, so that old columns can be blanked.
void Console::Write(std::FILE* to, std::string_view line) {
  EraseProgress();
  std::string shown = Printable(line);
  shown.push_back('\n');
  WriteText(to, shown);
}

void Console::Note(std::string_view line) {
  std::string text(ProgramPrefix);
  text += line;
  Err(text);
}

void Console::DrawProgress(const std::string& text) {
  const std::size_t columns = TerminalColumns(text);
  std::string line(1, '\r');
  line += text;
  // After 30 columns, a text of 22 gets 8 spaces.
  if (columns < drawn_) line.append(drawn_ - columns, ' ');
  WriteText(stderr, line);
  std::fflush(stderr);
  // At least 1, since 0 means none is drawn.
  drawn_ = std::max(columns, std::size_t{1});
}

void Console::EraseProgress() {
  if (drawn_ == 0) return;
  std::fflush(stdout);
  std::string blank(1, '\r');
  blank.append(drawn_, ' ');
  blank.push_back('\r');
  WriteText(stderr, blank);
  std::fflush(stderr);
  drawn_ = 0;
}

}  // namespace hizuke::cli
