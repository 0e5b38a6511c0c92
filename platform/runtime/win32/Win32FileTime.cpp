// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Native.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

// The offset in force at `utc` itself, with that year's rules where the system keeps them,
// not the offset in force now: a July file is in summer time whatever the season of the run.
bool ToLocalAtItsOwnTime(const SYSTEMTIME& utc, SYSTEMTIME& local) {
  TIME_ZONE_INFORMATION zone;
  if (GetTimeZoneInformationForYear(utc.wYear, nullptr, &zone)) {
    return SystemTimeToTzSpecificLocalTime(&zone, &utc, &local) != 0;
  }
  return SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) != 0;
}

}  // namespace

// The entry's own last-write time (a link's own), in local time and packed. The packed form
// holds the years 1980 to 2107; outside them there is none. The range is checked here too:
// Wine's packing wraps later years round to 1980 and reports success.
std::optional<std::uint32_t> LastWriteDosTime(HANDLE folder, std::string_view name) {
  const CheckedName checked = CheckName(name);
  if (checked.Refused) return std::nullopt;
  DWORD error = ERROR_SUCCESS;
  const OwnedHandle entry(OpenInFolder(folder, checked.Wide, FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT,
                                       error));
  BY_HANDLE_FILE_INFORMATION data;
  if (!entry.IsOpen() || !GetFileInformationByHandle(entry.Get(), &data)) return std::nullopt;
  SYSTEMTIME utc;
  SYSTEMTIME fields;
  FILETIME local;
  WORD date = 0;
  WORD time = 0;
  if (!FileTimeToSystemTime(&data.ftLastWriteTime, &utc) || !ToLocalAtItsOwnTime(utc, fields) ||
      fields.wYear < 1980 || fields.wYear > 2107 || !SystemTimeToFileTime(&fields, &local) ||
      !FileTimeToDosDateTime(&local, &date, &time)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(date) << 16 | time;
}

}  // namespace hizuke::win32
