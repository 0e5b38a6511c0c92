// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace hizuke {

// Both are link-time seams, as InPlatformCodePage is: each OS's run-time layer defines them
// in its main file (posix/PosixRunTime.cpp, win32/Win32RunTime.cpp), and the one for the OS
// being built is the one linked in.

// The program's arguments after its name, as bytes in the platform's code page. On Windows
// they come from the wide command line: an argument with no exact form in the code page
// comes with a "?" for each character that has none, so that it names nothing, rather than
// with a best-fit look-alike that may name another folder.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Whether standard error is a terminal, so that progress is shown only to a person watching.
bool StandardErrorIsTerminal();

}  // namespace hizuke
