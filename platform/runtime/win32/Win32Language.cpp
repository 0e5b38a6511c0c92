// SPDX-License-Identifier: MIT
// The user's language on Windows: the catalogues carried in the program, chosen by the
// user's display language, and Japanese wherever the ANSI code page is Japanese's.
#include <windows.h>

#include <cstring>
#include <optional>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/MoCatalogue.h"
#include "platform/runtime/win32/Win32Catalogues.h"

namespace hizuke {
namespace {

std::optional<MoCatalogue> chosen;

const char* UserLanguage() {
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE || GetACP() == 932) return "ja";
  return "en";
}

// The text in the ANSI code page, when every character of it has its exact form there.
std::optional<std::string> InAnsi(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  const int wide =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (wide <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), wide);
  BOOL lossy = FALSE;
  const int narrow = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wide, nullptr,
                                         0, nullptr, &lossy);
  if (narrow <= 0 || lossy) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wide, ansi.data(), narrow, nullptr,
                      nullptr);
  return ansi;
}

std::string Shown(std::optional<std::string_view> translation, const char* english) {
  if (translation) {
    if (auto ansi = InAnsi(*translation)) return std::move(*ansi);
  }
  return english;
}

}  // namespace

void UseUserLanguage() {
  chosen.reset();
  const char* language = UserLanguage();
  for (std::size_t i = 0; i < win32::EmbeddedCatalogueCount; ++i) {
    const win32::EmbeddedCatalogue& catalogue = win32::EmbeddedCatalogues[i];
    if (std::strcmp(catalogue.Language, language) != 0) continue;
    chosen = MoCatalogue::Read(
        std::string_view(reinterpret_cast<const char*>(catalogue.Bytes), catalogue.Size));
  }
}

std::string Translated(const char* english) {
  return Shown(chosen ? chosen->Find(english) : std::nullopt, english);
}

std::string TranslatedPlural(const char* one, const char* many, unsigned long count) {
  if (chosen) {
    if (const auto form = chosen->FindPlural(one, count))
      return Shown(form, count == 1 ? one : many);
  }
  return count == 1 ? one : many;
}

// A character that has its form in the ANSI code page and is no control: the C1 controls, the
// format characters where the code page has any (the marks of left-to-right and right-to-left
// in 1255 and 1256, the soft hyphen), and the private-use characters, which the code page's
// unassigned bytes become, are not shown.
std::size_t PrintableCharWidth(std::string_view rest) {
  if (rest.empty()) return 0;
  const std::size_t width = rest.size() >= 2 && IsDBCSLeadByte(static_cast<BYTE>(rest[0])) ? 2 : 1;
  wchar_t wide[2] = {};
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, rest.data(),
                                         static_cast<int>(width), wide, 2);
  if (length != 1) return 0;
  const wchar_t c = wide[0];
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool privateUse = c >= 0xE000 && c <= 0xF8FF;
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  return control || privateUse || surrogate || IsFormatCharacter(c) ? 0 : width;
}

}  // namespace hizuke
