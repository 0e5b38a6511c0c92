// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Refusal.h"

#include "platform/runtime/RefusalCodes.h"
#include "platform/runtime/win32/Win32Native.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

// The refusals a Win32 error stands for.
constexpr TRefusalCodes<DWORD> kRefusals[] = {
    {Refusal::NameTaken, {ERROR_ALREADY_EXISTS, ERROR_FILE_EXISTS}},
    {Refusal::ReadOnly, {ERROR_WRITE_PROTECT}},
    {Refusal::Permission, {ERROR_ACCESS_DENIED}},
    {Refusal::NoSuchFile, {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND}},
    {Refusal::InUse, {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION}},
    {Refusal::NoSpace, {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL}},
    {Refusal::NotUsable, {ERROR_INVALID_NAME, ERROR_BAD_PATHNAME, ERROR_DIRECTORY}},
    {Refusal::NameTooLong, {ERROR_FILENAME_EXCED_RANGE}},
    {Refusal::DeviceError,
     {ERROR_NOT_READY, ERROR_CRC, ERROR_GEN_FAILURE, ERROR_IO_DEVICE, ERROR_DEV_NOT_EXIST}},
};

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
DWORD WhyNotMovable(HANDLE folder, const std::wstring& name) {
  DWORD error = ERROR_SUCCESS;
  const OwnedHandle entry(OpenInFolder(
      folder, name, DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, error));
  return error;
}

// The names' refusal, the source's before the target's.
std::optional<Refusal> NamesRefusal(const std::string& from, const std::string& to) {
  if (const std::optional<Refusal> refusal = NameRefusal(from)) return refusal;
  return NameRefusal(to);
}

}  // namespace

Refusal RefusalOfError(DWORD error) { return RefusalFor(kRefusals, error); }

std::optional<Refusal> RenameRefusalFor(HANDLE held, const std::string& from, const std::string& to,
                                        const RenamePlan& plan) {
  if (const std::optional<Refusal> refusal = NamesRefusal(from, to)) return refusal;
  if (from == to) return Refusal::NotUsable;
  if (!plan.SourceThere) return Refusal::NoSuchFile;
  if (OnReadOnlyVolume(held)) return Refusal::ReadOnly;
  if (plan.SourceOnDisk) {
    if (const DWORD error = WhyNotMovable(held, CheckName(from).Wide); error != ERROR_SUCCESS) {
      return RefusalOfError(error);
    }
  }
  if (plan.TargetTaken) return Refusal::NameTaken;
  return std::nullopt;
}

}  // namespace hizuke::win32
