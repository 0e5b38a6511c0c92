// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hizuke {

// All are link-time seams, as InPlatformCodePage is: each OS's run-time layer defines them
// in its main file (posix/PosixRunTime.cpp, win32/Win32RunTime.cpp), and the one for the OS
// being built is the one linked in.

// The program's arguments after its name, as bytes in the platform's code page. On Windows
// they come from the wide command line: an argument with no exact form in the code page
// comes with a "?" for each character that has none, so that it names nothing, rather than
// with a best-fit look-alike that may name another folder.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Whether standard error is a terminal, so that progress is shown only to a person watching.
bool StandardErrorIsTerminal();

// How many columns of a terminal `text` (in the platform's code page) fills: two for each
// wide character (kanji, kana, full-width forms), one for every other, so that a line drawn
// in place can be covered again whatever its language.
std::size_t TerminalColumns(std::string_view text);

// Writes text in the platform's code page to a standard stream. On Windows a console is given
// the text's characters: it would read the bytes in its own code page, which need not be the
// program's (and is not, for Japanese, in the consoles Wine makes). A file or a pipe, and any
// stream elsewhere, gets the bytes as they are, as a program of the code page writes them.
void WriteText(std::FILE* stream, std::string_view text);

}  // namespace hizuke
