// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hizuke {

// The platform's own error texts, in the user's language (see Language.h) and the platform's
// code page. They are the only user-facing texts the run-time layer makes, so a code-page
// conversion needs to happen in one place: here. A path or a value is spliced in as its
// bytes.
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

// How many bytes the printable character at the start of `rest` takes in the platform's code
// page; 0 when its first byte starts none (a control character, a byte that is no character
// there). A link-time seam, as InPlatformCodePage is.
std::size_t PrintableCharWidth(std::string_view rest);

// The text with each byte that is not part of a printable character shown as "\xHH", so that
// bytes from outside (a tag's value, a name) can neither drive a terminal nor garble a message:
// ESC, line breaks and broken sequences are shown, printable text is left as it is.
std::string Printable(std::string_view text);

}  // namespace hizuke
