// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Refusal.h"

#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

// Performs a rename inside one folder, or tells beforehand why it would be refused, and puts Win32
// errors into the refusal words. RenameReporting and RenameRefusalFor both start with
// NamesRefusal; once it passes, EntryPathIn has a path to give, since it applies the same check.
// The first then lets MoveFileW decide, while the second moves nothing and goes by the held folder
// handle, a trial open of the source and the caller's plan. A volume whose flags cannot be read is
// not reported as read-only.
bool OnReadOnlyVolume(HANDLE held) {
  DWORD flags = 0;
  return GetVolumeInformationByHandleW(held, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
         (flags & FILE_READ_ONLY_VOLUME) != 0;
}

// Opens the entry as a rename opens it, for delete, and closes it at once: the open fails
// while another program holds the entry without sharing delete, or when it may not be moved.
DWORD WhyNotMovable(const std::wstring& path) {
  // Backup semantics are needed to open a folder, and the reparse-point flag opens a link itself,
  // not what it leads to.
  const HANDLE entry = CreateFileW(
      path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(entry);
  return ERROR_SUCCESS;
}

// The names' refusal, the source's before the target's.
const char* NamesRefusal(const std::string& from, const std::string& to) {
  if (const char* refusal = NameRefusal(from); *refusal != '\0') return refusal;
  return NameRefusal(to);
}

}  // namespace

const char* ReasonFor(DWORD error) {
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
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return NoSpaceReason;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return NotUsableReason;
    case ERROR_FILENAME_EXCED_RANGE:
      return NameTooLongReason;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_DEV_NOT_EXIST:
      return DeviceErrorReason;
    default:
      return OtherRefusalReason;
  }
}

RenameResult RenameReporting(const std::wstring& folder, const std::string& from,
                             const std::string& to) {
  if (const char* refusal = NamesRefusal(from, to); *refusal != '\0') return {false, refusal};
  const std::wstring source = *EntryPathIn(folder, from);
  const std::wstring target = *EntryPathIn(folder, to);
  if (MoveFileW(source.c_str(), target.c_str())) return {true, {}};
  return {false, ReasonFor(GetLastError())};
}

std::string RenameRefusalFor(const std::wstring& folder, HANDLE held, const std::string& from,
                             const std::string& to, const RenamePlan& plan) {
  if (const char* refusal = NamesRefusal(from, to); *refusal != '\0') return refusal;
  // The comparison is by bytes, so a change of case alone, "a.jpg" to "A.jpg", goes on to the
  // later checks.
  if (from == to) return NotUsableReason;
  if (!plan.SourceThere) return NoSuchFileReason;
  if (OnReadOnlyVolume(held)) return ReadOnlyReason;
  // The plan may count a source as there when it is not on disk; the trial open would then wrongly
  // report it missing.
  if (plan.SourceOnDisk) {
    if (const DWORD error = WhyNotMovable(*EntryPathIn(folder, from)); error != ERROR_SUCCESS) {
      return ReasonFor(error);
    }
  }
  if (plan.TargetTaken) return NameTakenReason;
  // Empty means only that nothing was found against the rename: MoveFileW can still fail later,
  // and RenameReporting gives that reason.
  return {};
}

}  // namespace hizuke::win32
