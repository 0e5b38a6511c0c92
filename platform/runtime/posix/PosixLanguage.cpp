// SPDX-License-Identifier: MIT
// The user's language through gettext, which is part of the C library: the catalogues are
// the .mo files under share/locale, beside the program's own folder.
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

constexpr const char* kDomain = "hizuke";

// The catalogues' folder as the installation lays it out relative to the program, so that the
// build tree (bin/, share/locale/) and any installation prefix find their own; the configured
// folder when the program's own path cannot be had.
std::string CatalogueFolder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return HIZUKE_LOCALE_DIR;
  std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1) + HIZUKE_LOCALE_FROM_PROGRAM;
}

}  // namespace

void UseUserLanguage() {
  // The messages and their character set (which the C library's own messages, strerror's,
  // are converted to); numbers, times and collation stay the C library's.
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  bindtextdomain(kDomain, CatalogueFolder().c_str());
  // The texts in UTF-8, as names are, whatever the locale's own character set.
  bind_textdomain_codeset(kDomain, "UTF-8");
}

// An empty key would give the catalogue's header.
std::string Translated(const char* english) {
  return *english == '\0' ? std::string() : dgettext(kDomain, english);
}

// Names and texts are UTF-8 here, whatever the locale says.
std::size_t PrintableCharWidth(std::string_view rest) { return Utf8PrintableWidth(rest); }

std::string TranslatedPlural(const char* one, const char* many, unsigned long count) {
  return dngettext(kDomain, one, many, count);
}

}  // namespace hizuke
