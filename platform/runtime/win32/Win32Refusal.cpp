// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Refusal.h"

#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

constexpr const char* kNotPlain = "name not usable here";

std::string ReasonFor(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return NameTakenReason;
    case ERROR_WRITE_PROTECT:
      return ReadOnlyReason;
    case ERROR_ACCESS_DENIED:
      return PermissionReason;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return NoSuchFileReason;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return InUseReason;
    default:
      return "error " + std::to_string(error);
  }
}

}  // namespace

RenameResult RenameReporting(const std::string& from, const std::string& to) {
  if (!EntryPath(from) || !EntryPath(to)) return {false, kNotPlain};
  if (RenameNoReplace(from, to)) return {true, {}};
  return {false, ReasonFor(GetLastError())};
}

std::string RenameRefusalFor(const std::string& from, const std::string&) {
  const std::optional<std::wstring> source = EntryPath(from);
  if (!source) return kNotPlain;
  if (GetFileAttributesW(source->c_str()) != INVALID_FILE_ATTRIBUTES) return {};
  return ReasonFor(GetLastError());
}

std::string FolderListError(const std::string& folder) {
  std::optional<std::wstring> pattern = WideFromAnsi(folder);
  if (!pattern) return "no such folder";
  if (!pattern->empty() && pattern->back() != L'\\' && pattern->back() != L'/') *pattern += L'\\';
  *pattern += L'*';
  WIN32_FIND_DATAW data;
  const HANDLE search = FindFirstFileW(pattern->c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? std::string() : ReasonFor(error);
  }
  FindClose(search);
  return {};
}

}  // namespace hizuke::win32
