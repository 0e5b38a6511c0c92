// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace hizuke::win32 {

// The catalogues msgfmt compiled from po/*.po, carried in the program: Windows has no gettext
// and no share/locale, and a program that is one file needs nothing beside it. The table is
// made at build time (cmake/EmbedCatalogues.cmake).
struct EmbeddedCatalogue {
  const char* Language;  // "ja", as the .po file is named
  const unsigned char* Bytes;
  std::size_t Size;
};

extern const EmbeddedCatalogue EmbeddedCatalogues[];
extern const std::size_t EmbeddedCatalogueCount;

}  // namespace hizuke::win32
