// SPDX-License-Identifier: MIT
#include "tests/windows/WinFolder.h"

#include <algorithm>
#include <stdexcept>

namespace hizuke::test {
namespace {

// Turns a failed Win32 call into an exception carrying the thread's last error number, so a broken
// setup ends the test instead of passing unnoticed.
void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

// Empties the folder depth first, because RemoveDirectoryA takes only an empty one. Failures are
// not reported: this runs from a destructor, which must not throw.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA data;
  const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &data);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      // Going into "." would recurse without end, and ".." would climb out of the test's folder.
      // The continue still reaches FindNextFileA in the loop's condition.
      if (name == "." || name == "..") continue;
      const std::string child = path + "\\" + name;
      // A read-only entry could not be deleted, so attributes set by a test are cleared first.
      SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileA(child.c_str());
    } while (FindNextFileA(search, &data));
    // Closed before the removal below, since an open search keeps the folder in use.
    FindClose(search);
  }
  RemoveDirectoryA(path.c_str());
}

}  // namespace

WinFolder::WinFolder() {
  char base[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof base, base);
  // When the buffer is too small the call returns the size it needs, so a length not below the
  // buffer's size is a failure too.
  Check(length > 0 && length < sizeof base, "GetTempPathA");
  // Counts up from the tick count until a folder is newly created: if hizuke-test-5000 exists,
  // 5001 is tried. Only "already exists" leads to another try; a different error throws. The
  // temporary path ends in a backslash, so the name is added directly.
  for (unsigned attempt = GetTickCount(); path_.empty(); ++attempt) {
    const std::string candidate = std::string(base) + "hizuke-test-" + std::to_string(attempt);
    if (CreateDirectoryA(candidate.c_str(), nullptr))
      path_ = candidate;
    else
      Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryA");
  }
}

WinFolder::~WinFolder() { RemoveTree(path_); }

void WinFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  // CREATE_NEW makes writing a name that is already there an error, so a test cannot overwrite its
  // own file by mistake.
  const HANDLE file = CreateFileA(PathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "creating " + name);
  DWORD written = 0;
  // The leading colons are needed: the member function of the same name hides the Win32 one.
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // Closed before the check, which may throw and would otherwise leave the handle open.
  CloseHandle(file);
  Check(ok && written == bytes.size(), "writing " + name);
}

std::string WinFolder::ReadFile(const std::string& name) const {
  const HANDLE file = CreateFileA(PathOf(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "opening " + name);
  // The buffer gets the file's full size and one read must fill it; an empty file gives an empty
  // string.
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  const bool ok = ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  Check(ok && got == bytes.size(), "reading " + name);
  return bytes;
}

void WinFolder::MakeFolder(const std::string& name) const {
  Check(CreateDirectoryA(PathOf(name).c_str(), nullptr), "CreateDirectoryA " + name);
}

void WinFolder::SetAttributes(const std::string& name, DWORD attributes) const {
  Check(SetFileAttributesA(PathOf(name).c_str(), attributes), "SetFileAttributesA " + name);
}

void WinFolder::SetLastWrite(const std::string& name, const SYSTEMTIME& utc) const {
  FILETIME when;
  Check(SystemTimeToFileTime(&utc, &when), "SystemTimeToFileTime");
  // The backup flag lets a folder be opened as well as a file, and the right to write attributes
  // is enough for setting times.
  const HANDLE file = CreateFileA(PathOf(name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "opening " + name);
  // The null pointers leave the creation and last-access times as they are.
  const bool ok = SetFileTime(file, nullptr, nullptr, &when);
  CloseHandle(file);
  Check(ok, "SetFileTime " + name);
}

bool WinFolder::Exists(const std::string& name) const {
  // True for folders as well as files.
  return GetFileAttributesA(PathOf(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> WinFolder::NamesInSearchOrder() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  const HANDLE search = FindFirstFileA(PathOf("*").c_str(), &data);
  // A search that cannot start gives an empty list, not an exception.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = data.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names;
}

std::vector<std::string> WinFolder::Names() const {
  std::vector<std::string> names = NamesInSearchOrder();
  std::sort(names.begin(), names.end());
  return names;
}

// Reading and writing are shared but deleting is not, so the file can be neither renamed nor
// deleted while held, and an open that shares nothing fails. A failed open does not throw; IsOpen
// tells.
HeldOpen::HeldOpen(const std::string& path)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

HeldOpen::~HeldOpen() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

std::string InCodePage932(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  // The first call only measures. The length is given without a terminator, so none is counted:
  // two kanji make 4 bytes. Empty text gives 0 and so an empty string.
  const int bytes = WideCharToMultiByte(932, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(932, 0, text.data(), size, result.data(), bytes, nullptr, nullptr);
  return result;
}

}  // namespace hizuke::test
