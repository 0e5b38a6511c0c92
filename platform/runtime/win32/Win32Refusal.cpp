// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Refusal.h"

#include <windows.h>

namespace hizuke::win32 {
namespace {

std::string ReasonFor(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return NameTakenReason;
    case ERROR_WRITE_PROTECT:
      return "read-only file system";
    case ERROR_ACCESS_DENIED:
      return "permission denied";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "no such file";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "in use";
    default:
      return "error " + std::to_string(error);
  }
}

}  // namespace

RenameResult RenameReporting(const std::string& from, const std::string& to) {
  if (MoveFileA(from.c_str(), to.c_str()) != 0) return {true, {}};
  return {false, ReasonFor(GetLastError())};
}

std::string RenameRefusalFor(const std::string& from, const std::string&) {
  if (GetFileAttributesA(from.c_str()) != INVALID_FILE_ATTRIBUTES) return {};
  return ReasonFor(GetLastError());
}

std::string FolderListError(const std::string& folder) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA data;
  const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? std::string() : ReasonFor(error);
  }
  FindClose(search);
  return {};
}

}  // namespace hizuke::win32
