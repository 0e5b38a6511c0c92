// SPDX-License-Identifier: MIT
// The temporary folder on Windows. Everything goes through the wide API; narrow names are
// bytes in the active code page.
#include <algorithm>
#include <stdexcept>

#include "tests/support/TempFolder.h"

namespace hizuke::test {
namespace {

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

// Converts in two passes: the first call, with no buffer, gives the length and the second fills
// the string. The size is passed explicitly, so no terminating zero is counted. Empty text gives a
// length of 0 and so an empty result.
std::wstring Wide(const std::string& ansi, UINT codePage = CP_ACP) {
  const int size = static_cast<int>(ansi.size());
  const int wide = MultiByteToWideChar(codePage, 0, ansi.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(codePage, 0, ansi.data(), size, result.data(), wide);
  return result;
}

// No best fit: a name with no form in the code page shows "?", never a look-alike.
std::string Narrow(const std::wstring& wide, UINT codePage = CP_ACP) {
  const int size = static_cast<int>(wide.size());
  // WideCharToMultiByte refuses the no-best-fit flag for UTF-8 and would convert nothing, so UTF-8
  // gets no flags; every UTF-16 character has a form there anyway.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int bytes =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, result.data(), bytes, nullptr, nullptr);
  return result;
}

// Gives the names in the order the system's search returns them, without "." and "..". A folder
// that cannot be searched gives an empty list rather than an exception, which RemoveTree relies on
// when it runs from a destructor.
std::vector<std::wstring> EntriesInOrder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return names;
}

// Works depth first, because RemoveDirectoryW removes only empty folders. The names are collected
// before anything is deleted, so no search handle is open on the folder while it is being emptied.
// Failures are passed over and nothing is thrown for them.
void RemoveTree(const std::wstring& path) {
  for (const std::wstring& name : EntriesInOrder(path)) {
    const std::wstring child = path + L"\\" + name;
    // Clears the read-only attribute, which would make DeleteFileW fail. The directory attribute
    // cannot be changed this way, so the test on the next line still tells folders from files.
    SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (GetFileAttributesW(child.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
      RemoveTree(child);
    else
      DeleteFileW(child.c_str());
  }
  RemoveDirectoryW(path.c_str());
}

// CREATE_NEW makes this fail when the name is already taken, so a fixture cannot overwrite an
// earlier file by mistake. The POSIX WriteFile replaces the contents instead.
void WriteWide(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  // The messages use UTF-8, so a name with no form in the active code page can still be read in
  // them.
  Check(file != INVALID_HANDLE_VALUE, "creating " + Narrow(path, CP_UTF8));
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // Closed before the check, so the handle is not leaked when Check throws.
  CloseHandle(file);
  Check(ok && written == bytes.size(), "writing " + Narrow(path, CP_UTF8));
}

void SetWriteTime(const std::wstring& path, const FILETIME& when) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder, so times can be set on
  // folders as well as files.
  const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "opening " + Narrow(path, CP_UTF8));
  // The two null arguments leave the creation and last-access times as they are.
  const bool ok = SetFileTime(file, nullptr, nullptr, &when);
  CloseHandle(file);
  Check(ok, "SetFileTime " + Narrow(path, CP_UTF8));
}

}  // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  // GetTempPathW returns 0 on failure and the needed size when the buffer is too small. On success
  // the path ends with a backslash, which is why the folder's name is appended without one.
  Check(length > 0 && length <= MAX_PATH, "GetTempPathW");
  // CreateDirectoryW fails on an existing name, so the loop takes only a folder it has made
  // itself. It starts at the tick count and moves on by one: if 5000 is taken, it tries 5001. Any
  // error other than a taken name throws, so the loop does not go on in a place where nothing can
  // be created.
  for (unsigned attempt = GetTickCount(); widePath_.empty(); ++attempt) {
    const std::wstring candidate = std::wstring(base) + L"hizuke-test-" + std::to_wstring(attempt);
    if (CreateDirectoryW(candidate.c_str(), nullptr))
      widePath_ = candidate;
    else
      Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryW");
  }
  // widePath_ stays the exact path; path_ is its form in the active code page, which the methods
  // taking narrow names convert back through Wide.
  path_ = Narrow(widePath_);
}

TempFolder::~TempFolder() { RemoveTree(widePath_); }

void TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  WriteWide(Wide(PathOf(name)), bytes);
}

void TempFolder::WriteFile(const std::wstring& name, const std::string& bytes) const {
  WriteWide(WidePathOf(name), bytes);
}

std::string TempFolder::ReadFile(const std::string& name) const {
  const HANDLE file = CreateFileW(Wide(PathOf(name)).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "opening " + name);
  // The buffer gets the file's whole size up front, so a read that brings fewer bytes counts as a
  // failure below.
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  const bool ok = ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  Check(ok && got == bytes.size(), "reading " + name);
  return bytes;
}

void TempFolder::MakeFolder(const std::string& name) const { MakeFolder(Wide(name)); }

void TempFolder::MakeFolder(const std::wstring& name) const {
  Check(CreateDirectoryW(WidePathOf(name).c_str(), nullptr),
        "CreateDirectoryW " + Narrow(name, CP_UTF8));
}

// SetAttributes replaces the whole set, so attributes given earlier, such as read-only, are lost
// when the entry is hidden.
void TempFolder::MakeHidden(const std::string& name) const {
  SetAttributes(name, FILE_ATTRIBUTE_HIDDEN);
}

void TempFolder::SetAttributes(const std::string& name, DWORD attributes) const {
  Check(SetFileAttributesW(Wide(PathOf(name)).c_str(), attributes), "SetFileAttributesW " + name);
}

void TempFolder::SetLastWrite(const std::string& name, const SYSTEMTIME& utc) const {
  FILETIME when;
  Check(SystemTimeToFileTime(&utc, &when), "SystemTimeToFileTime");
  SetWriteTime(Wide(PathOf(name)), when);
}

// Shifts the time from 1970 to 1601 by 11644473600 seconds, then scales it: a `when` of 1 gives
// 116444736010000000 ticks. A time before 1970 wraps in the unsigned cast, but the addition wraps
// it back, so dates from 1601 on come out right.
void TempFolder::SetLastWrite(const std::string& name, std::time_t when) const {
  // 100-nanosecond steps since 1601.
  const unsigned long long ticks =
      (static_cast<unsigned long long>(when) + 11644473600ULL) * 10000000ULL;
  FILETIME time;
  // FILETIME holds the count as two 32-bit halves; the cast keeps the low one and the shift brings
  // down the high one.
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SetWriteTime(Wide(PathOf(name)), time);
}

bool TempFolder::Exists(const std::string& name) const {
  return GetFileAttributesW(Wide(PathOf(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Characters with no form in the code page come out as "?", so two different entries can give the
// same text here. WideNames keeps them apart.
std::vector<std::string> TempFolder::NamesInDirectoryOrder() const {
  std::vector<std::string> names;
  for (const std::wstring& name : EntriesInOrder(widePath_)) names.push_back(Narrow(name));
  return names;
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names = NamesInDirectoryOrder();
  std::sort(names.begin(), names.end());
  return names;
}

// Sorted by UTF-16 code unit, which may differ from the order Names gives for the same entries.
std::vector<std::wstring> TempFolder::WideNames() const {
  std::vector<std::wstring> names = EntriesInOrder(widePath_);
  std::sort(names.begin(), names.end());
  return names;
}

// Delete sharing is left out, so while the object lives, others may read and write the file but
// attempts to rename or delete it fail with a sharing violation. A failed open does not throw; the
// test must ask IsOpen.
HeldOpen::HeldOpen(const std::string& path)
    : handle_(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

HeldOpen::~HeldOpen() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

// Only the folder is made; "gone.jpg" is the name with no entry.
std::vector<std::string> MakeEntriesThatAreNoFiles(const TempFolder& folder) {
  folder.MakeFolder("folder.jpg");
  return {"folder.jpg", "gone.jpg"};
}

std::string InCodePage932(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  // Unlike Narrow, this passes no flags, so best-fit look-alikes are allowed; a character with
  // neither a form nor a look-alike becomes the code page's default character.
  const int bytes = WideCharToMultiByte(932, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(932, 0, text.data(), size, result.data(), bytes, nullptr, nullptr);
  return result;
}

}  // namespace hizuke::test
