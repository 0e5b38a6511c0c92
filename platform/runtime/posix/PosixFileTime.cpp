// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <ctime>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/posix/PosixParts.h"

namespace hizuke::posix {
namespace {

// localtime_r keeps the time zone it first read, so a changed TZ or /etc/localtime needs a
// tzset. tzset stats the zone file each time, though: once a second is enough for a
// program that may stay open for days, and keeps that stat off the per-file path.
void RefreshTimeZone() {
  static std::atomic<std::time_t> lastRefresh{-1};
  const std::time_t now = std::time(nullptr);
  if (lastRefresh.exchange(now) != now) tzset();
}

}  // namespace

std::optional<std::uint32_t> PackedLocalTime(std::time_t time) {
  RefreshTimeZone();
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return std::nullopt;
  return PackDosDateTime(local);
}

std::optional<std::uint32_t> LastWriteDosTime(int folder, const std::string& name) {
  struct stat status;
  if (!IsEntryName(name) || fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return std::nullopt;
  }
  return PackedLocalTime(status.st_mtim.tv_sec);
}

}  // namespace hizuke::posix
