// SPDX-License-Identifier: MIT
// The drives of a Windows machine: its drive letters, each with a current folder of its own.
// Through the wide API, as every call of this layer: a folder the OS names is handed on only
// when its bytes in the code page name exactly that folder.
#include <windows.h>

#include <vector>

#include "platform/runtime/BoundedCall.h"
#include "platform/runtime/Drives.h"
#include "platform/runtime/Listings.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke {
namespace {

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

// The labels are asked for all at once, with a bound: a share that does not answer is
// listed without its label, and so are the drives after it.
std::vector<TDrive> MountedDrives(RunTime&) {
  std::vector<wchar_t> buffer(GetLogicalDriveStringsW(0, nullptr) + 1, L'\0');
  buffer.resize(GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data()));
  std::vector<std::wstring> roots;
  std::vector<TDrive> drives;
  for (const wchar_t* root = buffer.data(); root < buffer.data() + buffer.size() && *root != L'\0';
       root += std::wcslen(root) + 1) {
    const std::optional<std::string> ansi = win32::ExactAnsi(root);
    if (!ansi || PathRoot(*ansi).empty()) continue;
    roots.emplace_back(root);
    drives.push_back({*ansi, ""});
  }
  const std::optional<std::vector<std::string>> labels =
      CallWithin<std::vector<std::string>>(VolumePatience, [roots] {
        std::vector<std::string> found;
        for (const std::wstring& root : roots) found.push_back(VolumeLabel(root));
        return found;
      });
  if (labels) {
    for (std::size_t i = 0; i < drives.size(); ++i) drives[i].Label = (*labels)[i];
  }
  return drives;
}

std::string DriveRootOf(const std::string& folder) { return PathRoot(folder); }

// "C:" alone names the drive's current folder.
std::string DriveCurrentFolder(RunTime& runTime, const std::string& root) {
  const std::optional<std::wstring> drive = win32::WideFromAnsi(root.substr(0, 2));
  const std::optional<std::string> folder = drive ? FullPath(*drive) : std::nullopt;
  return folder && runTime.DirectoryExists(*folder) ? WithoutTrailingDelimiter(*folder) : root;
}

}  // namespace hizuke
