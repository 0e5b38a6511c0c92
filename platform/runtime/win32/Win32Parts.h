// SPDX-License-Identifier: MIT
#pragma once

// The pieces the Win32 run-time is assembled from. Every call to the file services goes
// through the wide-character API: a path is turned into UTF-16 strictly, so the bytes the
// layer hands out name exactly the entry they came from, or nothing at all.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/MemoryStream.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::win32 {

// The active code page's own rule: a lead byte starts a two-byte character.
std::size_t AnsiCharWidth(std::string_view rest);

// The UTF-16 form of bytes in the active code page; nothing for bytes that are not valid
// text there.
std::optional<std::wstring> WideFromAnsi(std::string_view ansi);

// The active code page's form of a name only when it has one that converts back to the very
// same name: no best-fit look-alike (U+00A5 is not the backslash 0x5C), no default character.
std::optional<std::string> ExactAnsi(std::wstring_view wide);

// A name that, joined to its folder, names that one entry and nothing else: no path
// delimiter, no drive or stream colon, no wildcard, and no trailing dot or space (which the
// path parser would strip, naming a neighbour).
bool IsPlainName(std::string_view name);

// The code page's form of `wide`, with a "?" for each character that has no exact form, and,
// when asked, for each that is path syntax (a delimiter, colon or wildcard).
std::string AnsiWithMarks(std::wstring_view wide, bool markPathSyntax);

// How the search hands out an entry's name. A name with no exact plain form comes with a "?"
// in place of each character that has none (or that is path syntax), so that it can never
// name another entry, and every later call refuses it: it is recognisably unusable.
std::string NameForSearch(std::wstring_view wide);

// The wide path for a call on one entry: nothing when the entry's own name (the last part
// of the path) is not plain, or the path is not valid text in the code page.
std::optional<std::wstring> EntryPath(std::string_view path);

std::unique_ptr<FolderSearch> OpenFolderSearch(const std::string& pattern, int attributes);

// Never replaces an existing entry; false when refused.
bool RenameNoReplace(const std::string& from, const std::string& to);

TMemoryStream ReadWholeFile(const std::string& path);

std::optional<std::uint32_t> LastWriteDosTime(const std::string& path);

}  // namespace hizuke::win32
