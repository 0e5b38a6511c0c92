// SPDX-License-Identifier: MIT
#pragma once

// What the setup program's tests share: where setup installs for the user who runs it under
// Wine, the uninstaller there, and running either to the end.
#include <windows.h>

#include <shlobj.h>

#include <string>

namespace hizuke::test {

inline constexpr wchar_t UninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\hizuke";

// A folder of the user's (FOLDERID_Pictures, ...); empty where it has none.
std::wstring KnownFolder(REFKNOWNFOLDERID id);
std::wstring InstallFolder();
std::wstring Uninstaller();
std::wstring Quoted(const std::wstring& path);

// Runs the command and waits for it and for every process it starts: the uninstaller goes on
// as a copy of itself, so that it can delete its own file. The first process's exit code.
DWORD RunToTheEnd(std::wstring command);

// Whether setup's entry under Settings > Apps is there.
bool Installed();

}  // namespace hizuke::test
