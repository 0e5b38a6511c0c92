// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace hizuke {

// The texts the programs show are written in English in the source; that English is each
// text's key in the catalogue of every other language (po/<language>.po).

// Chooses the user's language once, at start-up, before any text is shown: on Linux from
// LC_ALL, LC_MESSAGES or LANG (and LANGUAGE), as gettext does; on Windows from the user's
// display language, or Japanese wherever the ANSI code page is 932. A link-time seam, as
// InPlatformCodePage is: each OS's run-time layer defines it.
void UseUserLanguage();

// The text in the user's language, in the platform's code page; the English itself where
// the catalogue has no text for it (or, on Windows, where the code page cannot show that
// text). A text that is no key, such as a reason made by the OS layer, comes back as it is.
std::string Translated(const char* english);
std::string Translated(const std::string& english);
// The same for a text with a count in it: `one` and `many` are the English forms.
std::string TranslatedPlural(const char* one, const char* many, unsigned long count);

// Marks a text for the catalogue where it is kept, to be translated where it is shown.
constexpr const char* MessageId(const char* english) { return english; }

// The pattern with each "%s" replaced by the next argument and each "%N$s" by the Nth, so
// that a translation can put the arguments in its own order; "%%" is one "%".
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace hizuke
