// SPDX-License-Identifier: MIT
#include "platform/runtime/win32/Win32Native.h"

#include <winternl.h>

#include <cstring>
#include <vector>

#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke::win32 {
namespace {

using OpenFile = NTSTATUS NTAPI(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, ULONG,
                                ULONG);
using SetInformation = NTSTATUS NTAPI(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG,
                                      FILE_INFORMATION_CLASS);
using QueryDirectory = NTSTATUS NTAPI(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                      FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);
using StatusToError = ULONG NTAPI(NTSTATUS);

constexpr auto kBothDirectoryInformation = static_cast<FILE_INFORMATION_CLASS>(3);

template <typename Function>
Function* FromNtdll(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleA("ntdll.dll"), name);
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(found));
}

struct Ntdll {
  OpenFile* Open = FromNtdll<OpenFile>("NtOpenFile");
  SetInformation* Set = FromNtdll<SetInformation>("NtSetInformationFile");
  QueryDirectory* Query = FromNtdll<QueryDirectory>("NtQueryDirectoryFile");
  StatusToError* ToError = FromNtdll<StatusToError>("RtlNtStatusToDosError");
};

const Ntdll& Calls() {
  static const Ntdll calls;
  return calls;
}

DWORD ErrorOf(NTSTATUS status) { return Calls().ToError(status); }

// A name relative to `folder`, case-insensitive as the Win32 calls look names up.
struct RelativeName {
  RelativeName(HANDLE folder, const std::wstring& name) {
    text.Buffer = const_cast<PWSTR>(name.c_str());
    text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
  }
  UNICODE_STRING text;
  OBJECT_ATTRIBUTES attributes;
};

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Win32DirectorySearch final : public FolderSearch {
 public:
  Win32DirectorySearch(HANDLE folder, const std::string& mask, int attributes)
      : excluded_(~static_cast<DWORD>(attributes) & kExcludable),
        mask_(WideFromAnsi(mask).value_or(L"")) {
    DWORD error = ERROR_SUCCESS;
    if (!mask_.empty()) {
      handle_ = OpenInFolder(folder, L"", FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll,
                             FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, error);
    }
    buffer_.resize(64 * 1024 / sizeof(buffer_[0]));
  }
  ~Win32DirectorySearch() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Win32DirectorySearch(const Win32DirectorySearch&) = delete;
  Win32DirectorySearch& operator=(const Win32DirectorySearch&) = delete;

  bool Next(std::string& name) override {
    while (const FILE_BOTH_DIR_INFORMATION* entry = NextEntry()) {
      const std::wstring_view wide(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (wide == L"." || wide == L".." || (entry->FileAttributes & excluded_) != 0) continue;
      name = NameForSearch(wide);
      return true;
    }
    return false;
  }

 private:
  // The platform's rule: an entry with any of these bits is found only when the mask asks
  // for it; the other bits never exclude anything.
  static constexpr DWORD kExcludable = faHidden | faSysFile | faVolumeID | faDirectory;

  const FILE_BOTH_DIR_INFORMATION* NextEntry() {
    if (at_ == nullptr && !Fill()) return nullptr;
    const auto* entry = reinterpret_cast<const FILE_BOTH_DIR_INFORMATION*>(at_);
    at_ = entry->NextEntryOffset == 0 ? nullptr : at_ + entry->NextEntryOffset;
    return entry;
  }

  // The next batch of entries; false at the end, or when the folder cannot be read.
  bool Fill() {
    if (handle_ == INVALID_HANDLE_VALUE || ended_) return false;
    UNICODE_STRING mask;
    mask.Buffer = mask_.data();
    mask.Length = mask.MaximumLength = static_cast<USHORT>(mask_.size() * sizeof(wchar_t));
    IO_STATUS_BLOCK io{};
    const NTSTATUS status =
        Calls().Query(handle_, nullptr, nullptr, nullptr, &io, buffer_.data(),
                      static_cast<ULONG>(buffer_.size() * sizeof(buffer_[0])),
                      kBothDirectoryInformation, FALSE, &mask, first_ ? TRUE : FALSE);
    first_ = false;
    if (status != 0 || io.Information == 0) {
      ended_ = true;
      return false;
    }
    at_ = reinterpret_cast<const char*>(buffer_.data());
    return true;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  DWORD excluded_;
  std::wstring mask_;
  std::vector<LONGLONG> buffer_;  // aligned as the entries need
  const char* at_ = nullptr;
  bool first_ = true;
  bool ended_ = false;
};

}  // namespace

HANDLE OpenInFolder(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG share,
                    ULONG options, DWORD& error) {
  RelativeName relative(folder, name);
  IO_STATUS_BLOCK io{};
  HANDLE opened = nullptr;
  const NTSTATUS status = Calls().Open(&opened, access, &relative.attributes, &io, share, options);
  if (status < 0) {
    error = ErrorOf(status);
    return INVALID_HANDLE_VALUE;
  }
  error = ERROR_SUCCESS;
  return opened;
}

// As MoveFileW: the source opened for delete, sharing everything, so that a program that
// holds it without sharing delete keeps it in use; a link is moved, not what it leads to.
DWORD RenameInFolder(HANDLE folder, const std::wstring& from, const std::wstring& to) {
  DWORD error = ERROR_SUCCESS;
  const OwnedHandle source(OpenInFolder(folder, from, DELETE | SYNCHRONIZE, kShareAll,
                                        FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT,
                                        error));
  if (!source.IsOpen()) return error;
  const std::size_t bytes = to.size() * sizeof(wchar_t);
  std::vector<LONGLONG> buffer((sizeof(FILE_RENAME_INFORMATION) + bytes) / sizeof(LONGLONG) + 1);
  auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = folder;
  rename->FileNameLength = static_cast<ULONG>(bytes);
  std::memcpy(rename->FileName, to.data(), bytes);
  IO_STATUS_BLOCK io{};
  const NTSTATUS status =
      Calls().Set(source.Get(), &io, rename, static_cast<ULONG>(buffer.size() * sizeof(LONGLONG)),
                  FileRenameInformation);
  return status < 0 ? ErrorOf(status) : ERROR_SUCCESS;
}

// NtQueryAttributesFile would do without a handle, but Wine's takes no root folder: the entry
// is opened for its attributes alone, sharing everything, which only a missing name refuses.
bool EntryInFolder(HANDLE folder, const std::wstring& name) {
  if (name.empty()) return false;
  DWORD error = ERROR_SUCCESS;
  const OwnedHandle entry(OpenInFolder(folder, name, FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                                       FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT,
                                       error));
  return entry.IsOpen() || (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
                            error != ERROR_INVALID_NAME);
}

// The listing asked for that one name. Its characters are plain (no "*" or "?"), but one the
// file system takes for a wildcard of DOS ("<", ">", '"') could match others, so the entry is
// the one whose own name is it, in any case.
std::optional<DWORD> AttributesInFolder(HANDLE folder, const std::wstring& name) {
  DWORD error = ERROR_SUCCESS;
  const OwnedHandle listing(OpenInFolder(folder, L"", FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll,
                                         FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT,
                                         error));
  if (!listing.IsOpen() || name.empty()) return std::nullopt;
  std::wstring mask = name;
  UNICODE_STRING text;
  text.Buffer = mask.data();
  text.Length = text.MaximumLength = static_cast<USHORT>(mask.size() * sizeof(wchar_t));
  std::vector<LONGLONG> buffer(16 * 1024 / sizeof(LONGLONG));
  for (BOOLEAN restart = TRUE;; restart = FALSE) {
    IO_STATUS_BLOCK io{};
    if (Calls().Query(listing.Get(), nullptr, nullptr, nullptr, &io, buffer.data(),
                      static_cast<ULONG>(buffer.size() * sizeof(LONGLONG)),
                      kBothDirectoryInformation, FALSE, &text, restart) != 0 ||
        io.Information == 0) {
      return std::nullopt;
    }
    for (const char* at = reinterpret_cast<const char*>(buffer.data());;) {
      const auto* entry = reinterpret_cast<const FILE_BOTH_DIR_INFORMATION*>(at);
      const int length = static_cast<int>(entry->FileNameLength / sizeof(wchar_t));
      if (CompareStringOrdinal(entry->FileName, length, name.data(), static_cast<int>(name.size()),
                               TRUE) == CSTR_EQUAL) {
        return entry->FileAttributes;
      }
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
}

std::unique_ptr<FolderSearch> SearchInFolder(HANDLE folder, const std::string& mask,
                                             int attributes) {
  return std::make_unique<Win32DirectorySearch>(folder, mask, attributes);
}

bool RenamesByPath() {
  static const bool byPath = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version");
  return byPath;
}

}  // namespace hizuke::win32
