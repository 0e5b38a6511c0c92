// SPDX-License-Identifier: MIT
#pragma once

// The native calls that name an entry relative to its folder's handle, so that a run reaches
// the folder it opened whatever its path leads to meanwhile: NtOpenFile with the folder as
// the root of the name, NtSetInformationFile's rename into the folder, NtQueryDirectoryFile
// on a handle of the folder. Looked up in ntdll when first needed.
// Errors are the Win32 errors that the Win32 calls would give for them.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/RunTime.h"

namespace hizuke::win32 {

// A handle that is closed when it goes.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~OwnedHandle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

 private:
  HANDLE handle_;
};

// The entry `name` (one plain name, checked) of the folder whose handle is `folder`, opened
// with NtOpenFile's access, sharing and options; no handle, with the error in `error`, when
// it cannot be. "" opens the folder itself anew.
HANDLE OpenInFolder(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG share,
                    ULONG options, DWORD& error);

// Opens `from` for a rename, as MoveFileW opens its source, and gives it the name `to` in the
// same folder; never replaces an entry. ERROR_SUCCESS, or the error.
DWORD RenameInFolder(HANDLE folder, const std::wstring& from, const std::wstring& to);

// Whether an entry of that name is there, of whatever kind, as the file system looks names up.
bool EntryInFolder(HANDLE folder, const std::wstring& name);

// The attributes of the entry `name` of the folder, as the folder's own listing gives them,
// without opening the entry; nothing when there is no such entry.
std::optional<DWORD> AttributesInFolder(HANDLE folder, const std::wstring& name);

// The folder's entries whose names (or short names) match `mask`, read from a handle of the
// folder itself, in the file system's order; each full name comes in the code page's form
// that NameForSearch gives. The attribute bits are the folder search's.
std::unique_ptr<FolderSearch> SearchInFolder(HANDLE folder, const std::string& mask,
                                             int attributes);

// Whether this Windows renames by a handle's path rather than by the handle: Wine's server
// keeps the Unix path each handle was opened by, and renames by it, so a folder whose parents
// are moved outside Windows' rules (from the Unix side) would have its renames made in what
// that path leads to now.
bool RenamesByPath();

}  // namespace hizuke::win32
