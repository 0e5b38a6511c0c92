// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hizuke {

// The platform's own error texts, the messages of its exceptions: written in English, given
// in the user's language and the platform's code page by the catalogues (Translated, in
// Language.h). A path or a value is spliced in as its bytes, after the translation.
std::string FileOpenMessage(std::string_view path);
std::string InvalidIntegerMessage(std::string_view text);
std::string DateEncodeMessage();
std::string StreamReadMessage();
std::string OutOfMemoryMessage();
std::string FolderChangedMessage(std::string_view folder);
// A drive that is not ready: a volume that does not answer (error 21 of the OS's file
// services, whose number the platform's message shows).
std::string DriveNotReadyMessage();

// UTF-8 text, such as the designed layout's captions, in the platform's code page (the
// identity where the code page is UTF-8). A link-time seam: each OS's run-time layer defines
// it in its main file (posix/PosixRunTime.cpp, win32/Win32RunTime.cpp), and the one for the
// OS being built is the one linked in; there is no other way to swap it.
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
