// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Refusal.h"

#include "platform/runtime/RefusalCodes.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

// The words a Win32 error stands for.
constexpr TRefusalCodes<DWORD> kReasons[] = {
    {NameTakenReason, {ERROR_ALREADY_EXISTS, ERROR_FILE_EXISTS}},
    {ReadOnlyReason, {ERROR_WRITE_PROTECT}},
    {PermissionReason, {ERROR_ACCESS_DENIED}},
    {NoSuchFileReason, {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND}},
    {InUseReason, {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION}},
    {NoSpaceReason, {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL}},
    {NotUsableReason, {ERROR_INVALID_NAME, ERROR_BAD_PATHNAME, ERROR_DIRECTORY}},
    {NameTooLongReason, {ERROR_FILENAME_EXCED_RANGE}},
    {DeviceErrorReason,
     {ERROR_NOT_READY, ERROR_CRC, ERROR_GEN_FAILURE, ERROR_IO_DEVICE, ERROR_DEV_NOT_EXIST}},
};

bool OnReadOnlyVolume(HANDLE held) {
  DWORD flags = 0;
  return GetVolumeInformationByHandleW(held, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
         (flags & FILE_READ_ONLY_VOLUME) != 0;
}

// Opens the entry as a rename opens it, for delete, and closes it at once: the open fails
// while another program holds the entry without sharing delete, or when it may not be moved.
DWORD WhyNotMovable(const std::wstring& path) {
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

const char* ReasonFor(DWORD error) { return RefusalFor(kReasons, error); }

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
  if (from == to) return NotUsableReason;
  if (!plan.SourceThere) return NoSuchFileReason;
  if (OnReadOnlyVolume(held)) return ReadOnlyReason;
  if (plan.SourceOnDisk) {
    if (const DWORD error = WhyNotMovable(*EntryPathIn(folder, from)); error != ERROR_SUCCESS) {
      return ReasonFor(error);
    }
  }
  if (plan.TargetTaken) return NameTakenReason;
  return {};
}

}  // namespace hizuke::win32
