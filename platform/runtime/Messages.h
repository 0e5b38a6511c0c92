// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace hizuke {

// The platform's own error texts. They are the only user-facing texts the run-time layer
// makes, so a code-page conversion needs to happen in one place: here.
std::string FileOpenMessage(std::string_view path);
std::string InvalidIntegerMessage(std::string_view text);
std::string DateEncodeMessage();
std::string StreamReadMessage();
std::string OutOfMemoryMessage();

// The texts are written in UTF-8; this gives them in the platform's code page (the identity
// where the code page is UTF-8). A link-time seam: each OS's run-time layer defines it in its
// main file (posix/PosixRunTime.cpp, win32/Win32RunTime.cpp), and the one for the OS being
// built is the one linked in; there is no other way to swap it.
std::string InPlatformCodePage(std::string_view utf8);

}  // namespace hizuke
