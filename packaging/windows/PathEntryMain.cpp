// SPDX-License-Identifier: MIT
// The setup program's helper for the user's PATH (HKCU\Environment, value Path): puts the
// programs' folder on it, or takes it off again, and tells the running programs, so that a
// Command Prompt opened after it finds hizuke-cli.exe. It works on the value's own bytes, of
// any length and of the type it has (REG_EXPAND_SZ or REG_SZ); the setup program's own strings
// hold 1024 characters, and a longer PATH would have been cut short.
//   hizuke-path-entry add FOLDER       0: added, 1: there already, 2: added as a new value
//   hizuke-path-entry remove FOLDER    0: taken off, 1: not there
//   hizuke-path-entry remove FOLDER created   ... and the value goes when nothing is left
// 3: the value could not be read or written, or would grow past what Windows reads of it.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "packaging/windows/PathEntry.h"

namespace hizuke::setup {
namespace {

constexpr wchar_t EnvironmentKey[] = L"Environment";
constexpr wchar_t PathValue[] = L"Path";
// What Windows takes of one variable of the environment, in characters.
constexpr std::size_t LongestVariable = 32767;

enum Outcome { Done = 0, NothingToDo = 1, Created = 2, Failed = 3 };

struct PathSeen {
  bool Exists = false;
  DWORD Type = REG_EXPAND_SZ;  // a new value's: Windows' own for the user's PATH
  std::wstring Text;
};

std::optional<PathSeen> ReadPath(HKEY key) {
  PathSeen seen;
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key, PathValue, nullptr, &seen.Type, nullptr, &size);
  if (status == ERROR_FILE_NOT_FOUND) return PathSeen{};
  if (status != ERROR_SUCCESS || (seen.Type != REG_SZ && seen.Type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  std::vector<BYTE> bytes(size + sizeof(wchar_t));
  status = RegQueryValueExW(key, PathValue, nullptr, &seen.Type, bytes.data(), &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  seen.Exists = true;
  seen.Text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), size / sizeof(wchar_t));
  // A string value usually holds its terminating null; it is no part of the text.
  if (!seen.Text.empty() && seen.Text.back() == L'\0') seen.Text.pop_back();
  return seen;
}

bool WritePath(HKEY key, DWORD type, const std::wstring& text) {
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, PathValue, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                        size) == ERROR_SUCCESS;
}

// Explorer reads the environment again, and the programs it starts from then on see it.
void TellTheRunningPrograms() {
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(EnvironmentKey),
                      SMTO_ABORTIFHUNG, 5000, nullptr);
}

Outcome Add(HKEY key, const std::wstring& folder) {
  const std::optional<PathSeen> path = ReadPath(key);
  if (!path) return Failed;
  const std::optional<std::wstring> with = WithEntry(path->Text, folder);
  if (!with) return NothingToDo;
  if (with->size() > LongestVariable || !WritePath(key, path->Type, *with)) return Failed;
  TellTheRunningPrograms();
  return path->Exists ? Done : Created;
}

Outcome Remove(HKEY key, const std::wstring& folder, bool created) {
  const std::optional<PathSeen> path = ReadPath(key);
  if (!path) return Failed;
  const std::optional<std::wstring> without = WithoutEntry(path->Text, folder);
  if (!without) return NothingToDo;
  const bool written = created && without->empty()
                           ? RegDeleteValueW(key, PathValue) == ERROR_SUCCESS
                           : WritePath(key, path->Type, *without);
  if (!written) return Failed;
  TellTheRunningPrograms();
  return Done;
}

}  // namespace
}  // namespace hizuke::setup

int wmain(int argc, wchar_t** argv) {
  using namespace hizuke::setup;
  if (argc < 3) return Failed;
  const std::wstring command = argv[1];
  const std::wstring folder = argv[2];
  const bool created = argc > 3 && std::wstring(argv[3]) == L"created";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, EnvironmentKey, 0, nullptr, 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return Failed;
  }
  Outcome outcome = Failed;
  if (command == L"add") outcome = Add(key, folder);
  if (command == L"remove") outcome = Remove(key, folder, created);
  RegCloseKey(key);
  return outcome;
}
