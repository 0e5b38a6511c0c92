// SPDX-License-Identifier: MIT
#include <cctype>
#include <string_view>

#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

// Carries names between the ANSI code page and UTF-16 and decides which may name a single folder
// entry. WideFromAnsi and ExactAnsi give nothing rather than an approximation, and ExactAnsi
// converts its result back through WideFromAnsi to prove it. CheckName joins the syntax,
// conversion and device-name tests, and IsPlainFolderPath puts the parts of a path through it. In
// the other direction NameForSearch marks a name that has no usable form with "?", which
// IsPlainName refuses, so a marked name cannot pass CheckName.
constexpr std::string_view kPathSyntax = "\\/:*?";

bool IsPathDelimiter(std::string_view character) { return character == "\\" || character == "/"; }

}  // namespace

// A lead byte with nothing after it counts as one byte, so a caller stepping by this width never
// passes the end of the text.
std::size_t AnsiCharWidth(std::string_view rest) {
  if (rest.size() >= 2 && IsDBCSLeadByte(static_cast<BYTE>(rest.front()))) return 2;
  return 1;
}

std::optional<std::wstring> WideFromAnsi(std::string_view ansi) {
  // The API reports failure for a length of zero, so empty text is answered before it is asked.
  if (ansi.empty()) return std::wstring();
  const int size = static_cast<int>(ansi.size());
  const int wide = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), size, nullptr, 0);
  if (wide <= 0) return std::nullopt;
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), size, result.data(), wide) !=
      wide) {
    return std::nullopt;
  }
  return result;
}

std::optional<std::string> ExactAnsi(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int narrow = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                         0, nullptr, &usedDefault);
  if (narrow <= 0 || usedDefault) return std::nullopt;
  std::string result(static_cast<std::size_t>(narrow), '\0');
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, result.data(), narrow,
                          nullptr, &usedDefault) != narrow ||
      usedDefault) {
    return std::nullopt;
  }
  // The used-default flag is the documented test; the round trip makes sure of it.
  const std::optional<std::wstring> back = WideFromAnsi(result);
  if (!back || *back != wide) return std::nullopt;
  return result;
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  std::size_t last = 0;
  for (std::size_t at = 0; at < name.size(); at += AnsiCharWidth(name.substr(at))) {
    const std::size_t width = AnsiCharWidth(name.substr(at));
    // Only single-byte characters are compared: in code page 932 the bytes 95 5C are one
    // character, whose second byte is no backslash.
    if (width == 1 && kPathSyntax.find(name[at]) != std::string_view::npos) return false;
    last = at;
  }
  return name.substr(last) != "." && name.substr(last) != " ";
}

std::string AnsiWithMarks(std::wstring_view wide, bool markPathSyntax) {
  std::string marked;
  for (std::size_t at = 0; at < wide.size();) {
    // A surrogate pair is converted as one character, so it yields one "?" at most, not two.
    const bool pair =
        IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() && IS_LOW_SURROGATE(wide[at + 1]);
    const std::size_t length = pair ? 2 : 1;
    const std::optional<std::string> character = ExactAnsi(wide.substr(at, length));
    const bool isSyntax = character && character->size() == 1 &&
                          kPathSyntax.find((*character)[0]) != std::string_view::npos;
    marked += character && !(markPathSyntax && isSyntax) ? *character : "?";
    at += length;
  }
  return marked;
}

std::string NameForSearch(std::wstring_view wide) {
  if (const std::optional<std::string> exact = ExactAnsi(wide); exact && IsPlainName(*exact)) {
    return *exact;
  }
  std::string marked = AnsiWithMarks(wide, true);
  // With no mark, what is left is a trailing dot or space: the mark goes in its place.
  if (!marked.empty() && marked.find('?') == std::string::npos) marked.back() = '?';
  return marked;
}

bool IsReservedName(std::string_view name) {
  // The extension does not count, nor do spaces before it: "nul .tar.gz" gives "nul ", then "nul",
  // and matches as "NUL".
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (stem == device) return true;
  }
  // Exactly one digit: "COM0" to "COM9" match, "COM10" does not.
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
         stem[3] >= '0' && stem[3] <= '9';
}

// Device names are not tested here: "CON" passes, though CheckName refuses it.
bool HasExactPlainForm(std::string_view name) {
  return IsPlainName(name) && WideFromAnsi(name).has_value();
}

CheckedName CheckName(std::string_view name) {
  if (!IsPlainName(name)) return {{}, Refusal::NotUsable};
  std::optional<std::wstring> wide = WideFromAnsi(name);
  if (!wide) return {{}, Refusal::NotUsable};
  // Tested last, so ReservedName is the answer only for a name that is otherwise usable.
  if (IsReservedName(name)) return {{}, Refusal::ReservedName};
  return {std::move(*wide), std::nullopt};
}

std::optional<Refusal> NameRefusal(std::string_view name) { return CheckName(name).Refused; }

bool IsPlainFolderPath(std::string_view path) {
  // Refuses the device prefixes, such as "\\?\" and "\\.\", with either slash in each place.
  if (path.size() >= 4 && IsPathDelimiter(path.substr(0, 1)) &&
      IsPathDelimiter(path.substr(1, 1)) && (path[2] == '?' || path[2] == '.') &&
      IsPathDelimiter(path.substr(3, 1))) {
    return false;
  }
  std::size_t start = 0;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    start = 2;  // the drive's colon is the only one a path may hold
  }
  // Runs once more at the end of the path to test the last part: "C:\a\b" gives an empty part at
  // 2, "a" at 4 and "b" at 6, its size.
  for (std::size_t at = start; at <= path.size();) {
    const std::size_t width = at < path.size() ? AnsiCharWidth(path.substr(at)) : 1;
    if (at == path.size() || IsPathDelimiter(path.substr(at, width))) {
      const std::string_view part = path.substr(start, at - start);
      const bool skipped = part.empty() || part == "." || part == "..";
      if (!skipped &&
          (NameRefusal(part) || part.find_first_of("\"<>|") != std::string_view::npos)) {
        return false;
      }
      start = at + width;
    }
    at += width;
  }
  return WideFromAnsi(path).has_value();
}

}  // namespace hizuke::win32
