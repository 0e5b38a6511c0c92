#include <sys/stat.h>

#include <ctime>

#include "../DateTime.h"
#include "PosixParts.h"

namespace hizuke::posix {

std::optional<std::uint32_t> LastWriteDosTime(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return std::nullopt;
  // localtime_r alone may keep a time zone read long ago; tzset sees a changed TZ.
  tzset();
  std::tm local{};
  if (localtime_r(&status.st_mtim.tv_sec, &local) == nullptr) return std::nullopt;
  return PackDosDateTime(local);
}

}  // namespace hizuke::posix
