// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The platform's rule: an entry with any of these bits is found only when the mask asks for
// it; the other bits never exclude anything.
constexpr DWORD kExcludable = faHidden | faSysFile | faVolumeID | faDirectory;

HANDLE FindFirst(const std::string& pattern, WIN32_FIND_DATAW& data) {
  const std::optional<std::wstring> wide = WideFromAnsi(pattern);
  if (!wide) return INVALID_HANDLE_VALUE;
  return FindFirstFileW(wide->c_str(), &data);
}

class Win32FolderSearch : public FolderSearch {
 public:
  Win32FolderSearch(const std::string& pattern, int attributes)
      : handle_(FindFirst(pattern, data_)),
        excluded_(~static_cast<DWORD>(attributes) & kExcludable) {
    pending_ = handle_ != INVALID_HANDLE_VALUE;
  }
  ~Win32FolderSearch() override {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  Win32FolderSearch(const Win32FolderSearch&) = delete;
  Win32FolderSearch& operator=(const Win32FolderSearch&) = delete;

  // The pattern matches long names and 8.3 aliases alike; the name given is always the
  // entry's full name, in the form NameForSearch gives it.
  bool Next(std::string& name) override {
    while (pending_) {
      const bool admitted =
          !IsDotOrDotDot(data_.cFileName) && (data_.dwFileAttributes & excluded_) == 0;
      if (admitted) name = NameForSearch(data_.cFileName);
      pending_ = FindNextFileW(handle_, &data_) != 0;
      if (admitted) return true;
    }
    return false;
  }

 private:
  WIN32_FIND_DATAW data_{};
  HANDLE handle_;
  DWORD excluded_;
  bool pending_ = false;
};

}  // namespace

std::unique_ptr<FolderSearch> OpenFolderSearch(const std::string& pattern, int attributes) {
  return std::make_unique<Win32FolderSearch>(pattern, attributes);
}

}  // namespace hizuke::win32
