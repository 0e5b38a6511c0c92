// SPDX-License-Identifier: MIT
// The drives of a Windows machine: its drive letters, each with a current folder of its own.
// Through the wide API, as every call of this layer: a folder the OS names is handed on only
// when its bytes in the code page name exactly that folder.
#include <windows.h>

#include <cctype>
#include <vector>

#include "platform/runtime/Drives.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke {
namespace {

constexpr char kDelimiter = '\\';

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
         path[1] == ':' && path[2] == kDelimiter;
}

// For the drive list only, never a path: a character with no form in the code page shows
// as "?".
std::string VolumeLabel(const std::wstring& root) {
  // Asking a drive with nothing in it for its label would wait for the medium.
  const UINT type = GetDriveTypeW(root.c_str());
  if (type != DRIVE_FIXED && type != DRIVE_REMOTE && type != DRIVE_RAMDISK) return {};
  wchar_t label[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                             0)) {
    return {};
  }
  return win32::AnsiWithMarks(label, false);
}

// The folder a path names, in full, as the OS resolves it; nothing when it has no exact form.
std::optional<std::string> FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::vector<wchar_t> buffer(size + 1);
  const DWORD length =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  return win32::ExactAnsi(std::wstring_view(buffer.data(), length));
}

}  // namespace

std::vector<TDrive> MountedDrives(RunTime&) {
  std::vector<wchar_t> roots(GetLogicalDriveStringsW(0, nullptr) + 1, L'\0');
  roots.resize(GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data()));
  std::vector<TDrive> drives;
  for (const wchar_t* root = roots.data(); root < roots.data() + roots.size() && *root != L'\0';
       root += std::wcslen(root) + 1) {
    const std::optional<std::string> ansi = win32::ExactAnsi(root);
    if (ansi && StartsWithDrive(*ansi)) drives.push_back({*ansi, VolumeLabel(root)});
  }
  return drives;
}

std::string PathRoot(std::string_view path) {
  if (!StartsWithDrive(path)) return {};
  return std::string{static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':',
                     kDelimiter};
}

std::string DriveRootOf(const std::string& folder) { return PathRoot(folder); }

// "C:" alone names the drive's current folder.
std::string DriveCurrentFolder(RunTime& runTime, const std::string& root) {
  const std::optional<std::wstring> drive = win32::WideFromAnsi(root.substr(0, 2));
  const std::optional<std::string> folder = drive ? FullPath(*drive) : std::nullopt;
  return folder && runTime.DirectoryExists(*folder) ? WithoutTrailingDelimiter(*folder) : root;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!LastCharIs(path, kDelimiter, win32::AnsiCharWidth)) path.push_back(kDelimiter);
  path.append(name);
  return path;
}

std::string WithoutTrailingDelimiter(std::string path) {
  const std::size_t root = PathRoot(path).size();
  while (path.size() > root && LastCharIs(path, kDelimiter, win32::AnsiCharWidth)) {
    path.pop_back();
  }
  return path;
}

}  // namespace hizuke
