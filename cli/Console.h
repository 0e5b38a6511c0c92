// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace hizuke::cli {

// The command line's two streams. Every line is written as Printable makes it, so that no
// name or value can drive the terminal; the progress line on stderr, when there is one, is
// erased before any other line is written and drawn again at the next step.
class Console {
 public:
  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void Out(std::string_view line) { Write(stdout, line); }
  void Err(std::string_view line) { Write(stderr, line); }
  // An error or a note: "hizuke-cli: " and the line.
  void Note(std::string_view line);

  // Draws the progress line in place of the one before.
  void DrawProgress(const std::string& text);
  // Takes the progress line off the terminal.
  void EraseProgress();

 private:
  void Write(std::FILE* to, std::string_view line);

  std::size_t drawn_ = 0;  // the progress line's width on the terminal; 0 when none is drawn
};

// The program's name before its errors and notes.
inline constexpr std::string_view ProgramPrefix = "hizuke-cli: ";

}  // namespace hizuke::cli
