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

// Whether the name is one the search gives only for an entry that has it exactly: a plain
// name, valid text in the code page. The marked form of NameForSearch is not.
bool HasExactPlainForm(std::string_view name);

// How the search hands out an entry's name. A name with no exact plain form comes with a "?"
// in place of each character that has none (or that is path syntax), so that it can never
// name another entry, and every later call refuses it: it is recognisably unusable.
std::string NameForSearch(std::wstring_view wide);

// A name the path parser takes for a device wherever it stands (CON, PRN, AUX, NUL, COM0 to
// COM9, LPT0 to LPT9, CONIN$, CONOUT$), in any case, alone or before an extension: "COM9.jpg"
// names the port, never a file of that name.
bool IsReservedName(std::string_view name);

// A name checked to be one entry's name in a folder here, and turned into UTF-16, both once.
struct CheckedName {
  std::wstring Wide;               // the name in UTF-16, when it can be an entry's name
  std::optional<Refusal> Refused;  // why it cannot: NotUsable, ReservedName
};
CheckedName CheckName(std::string_view name);

// Why a name cannot be one entry's name in a folder here (NotUsable, ReservedName); nothing
// when it can.
std::optional<Refusal> NameRefusal(std::string_view name);

// A folder path that the path parser takes as it stands: no component with a trailing dot or
// space, a device name, a stream colon or a wildcard, and no device namespace ("\\.\",
// "\\?\"). Any other path may name some other folder than the one it spells.
bool IsPlainFolderPath(std::string_view path);

// The folder at `runFolder`, opened for a run (see Folder): a handle that does not share
// delete, so that the folder cannot be renamed, moved or replaced while it is held.
OpenedFolder OpenRunFolder(const std::string& runFolder);

std::unique_ptr<FolderSearch> OpenFolderSearch(const std::string& pattern, int attributes);

// The entry `name` of the folder whose handle is `folder` (and wide path, with its delimiter,
// `folderPath`) opened for reading (see SequentialFile), relative to that handle; errors name
// it as `shown`.
std::unique_ptr<SequentialFile> OpenSequential(HANDLE folder, const std::wstring& folderPath,
                                               std::string_view name, const std::string& shown);
// The same, for reads at an offset (see RandomAccessFile).
std::unique_ptr<RandomAccessFile> OpenRandomAccess(HANDLE folder, const std::wstring& folderPath,
                                                   std::string_view name, const std::string& shown);

// The last-write time of the entry `name` of the folder whose handle is `folder`.
std::optional<std::uint32_t> LastWriteDosTime(HANDLE folder, std::string_view name);

}  // namespace hizuke::win32
