// SPDX-License-Identifier: MIT
#pragma once

// The shape of a path: where it starts, where its delimiters are, how two parts are joined.
// OS rules, so one implementation per OS where they differ (posix/PosixPaths.cpp,
// win32/Win32Paths.cpp). Paths are byte strings in the platform's code page, and every walk
// along one goes by characters: on Windows the trail byte 0x5C of a double-byte character
// (表 is 0x95 0x5C in code page 932) is never taken for a delimiter. None of them asks the
// file system anything.

#include <string>
#include <string_view>

namespace hizuke {

class RunTime;

// The root the path starts at ("/", "C:\"), the folder list's first row; "" when it starts
// at none ("C:a", "\\server\share", a relative path). On POSIX every path lies under "/".
std::string PathRoot(std::string_view path);

// Whether the path names its place without the current folder: on POSIX it starts with
// "/"; on Windows with a delimiter ("\" or "/"), or with a drive letter and its colon (a
// path "C:a" is taken as it stands, for the OS to resolve on that drive).
bool IsAbsolute(std::string_view path);

// `folder` and `name` joined with exactly one delimiter between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// The path without the delimiters that end it: "/a/b/" and "/a/b" are one folder. A root
// keeps its delimiter.
std::string WithoutTrailingDelimiter(std::string path);

// The folder ending in its delimiter, as RunTime::OpenFolder takes a run's folder: one is
// added unless the last character already is one. By the rules of `runTime` (its delimiter,
// its characters), so that a wrapper that stands for another OS gets that OS's folder; the
// same code on every OS.
std::string MakeRunFolder(std::string_view folder, const RunTime& runTime);

}  // namespace hizuke
