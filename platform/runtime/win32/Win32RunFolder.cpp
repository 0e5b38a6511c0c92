// SPDX-License-Identifier: MIT
// A run's folder: a handle that shares reading and writing but not delete, held for the run.
// Windows refuses to rename, move or replace a folder (or any folder above it) while such a
// handle is open. Every call on an entry names it relative to that handle by its own plain
// name (Win32Native.h), so that the run reaches this very folder whatever its path leads to.
// Wine cannot do all of that: its renames go by the Unix path the folder was opened by (its
// opens and listings go by the Unix descriptor, as they should), a read asks the path too
// what kind of entry it is about to open (Win32FileRead.cpp), and Unix programs may move the
// folder's parents. So there each read and rename first makes sure that the path still leads
// to the folder held, and the run stops before it touches another.
#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/NameCase.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/win32/Win32Native.h"
#include "platform/runtime/win32/Win32Parts.h"
#include "platform/runtime/win32/Win32Refusal.h"

namespace hizuke::win32 {
namespace {

// The run lock: a named mutex, one per folder, which Windows gives up when the process that
// holds it ends, however it ends. A mutex is held by a thread and taken again at once by the
// same thread, so the lock names held in this process are kept here too.
class RunLock {
 public:
  explicit RunLock(std::wstring name) : name_(std::move(name)) {}
  ~RunLock() { Release(); }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  bool Take(bool wait) {
    if (held_) return true;
    {
      std::unique_lock<std::mutex> guard(HereLock());
      while (HeldHere().count(name_) != 0) {
        if (!wait) return false;
        HereReleased().wait(guard);
      }
      HeldHere().insert(name_);
    }
    mutex_ = CreateMutexW(nullptr, FALSE, name_.c_str());
    // Without a mutex there is no lock to take: the run goes on, as on a file system
    // without one.
    const DWORD taken =
        mutex_ == nullptr ? WAIT_FAILED : WaitForSingleObject(mutex_, wait ? INFINITE : 0);
    if (taken == WAIT_TIMEOUT) {
      Forget();
      return false;
    }
    owned_ = taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED;
    held_ = true;
    return true;
  }

 private:
  void Release() {
    if (!held_) return;
    if (owned_) ReleaseMutex(mutex_);
    Forget();
  }
  void Forget() {
    if (mutex_ != nullptr) CloseHandle(mutex_);
    mutex_ = nullptr;
    held_ = owned_ = false;
    const std::lock_guard<std::mutex> guard(HereLock());
    HeldHere().erase(name_);
    HereReleased().notify_all();
  }

  static std::mutex& HereLock() {
    static std::mutex lock;
    return lock;
  }
  static std::set<std::wstring>& HeldHere() {
    static std::set<std::wstring> names;
    return names;
  }
  static std::condition_variable& HereReleased() {
    static std::condition_variable released;
    return released;
  }

  std::wstring name_;
  HANDLE mutex_ = nullptr;
  bool held_ = false;
  bool owned_ = false;
};

// The lock's name: the volume and the folder's file ID, which stay the folder's whatever path
// leads to it. A file system without file IDs gives 0; there the folder's path in upper case
// stands for it.
std::wstring LockName(const BY_HANDLE_FILE_INFORMATION& info, const std::wstring& path) {
  unsigned long long id =
      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  if (id == 0) {
    id = 1469598103934665603ull;
    for (const wchar_t c : path) id = (id ^ static_cast<unsigned>(towupper(c))) * 1099511628211ull;
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\hizuke-run-%08lx-%016llx",
                static_cast<unsigned long>(info.dwVolumeSerialNumber), id);
  return name;
}

// The key a file system that ignores case compares a name by: its letters in upper case, by
// the invariant rules (not the user's language's).
std::string UpperCaseKey(const std::string& name) {
  const std::optional<std::wstring> wide = WideFromAnsi(name);
  if (!wide || wide->empty()) return name;
  std::wstring upper(wide->size(), L'\0');
  const int size = static_cast<int>(wide->size());
  if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide->data(), size, upper.data(), size) !=
      size) {
    return name;
  }
  return std::string(reinterpret_cast<const char*>(upper.data()), upper.size() * sizeof(wchar_t));
}

// Which folder a handle or a path reaches: its volume and its file ID.
struct FolderId {
  DWORD Volume = 0;
  DWORD IndexHigh = 0;
  DWORD IndexLow = 0;
  bool operator==(const FolderId&) const = default;
};

FolderId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The folder the path leads to now; nothing when it cannot be looked at, and no folder at
// all (a sign of its own) when the path leads nowhere.
std::optional<FolderId> FolderAt(const std::wstring& path) {
  const OwnedHandle folder(CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (folder.IsOpen() && GetFileInformationByHandle(folder.Get(), &info)) return IdOf(info);
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FolderId{};
  return std::nullopt;
}

class Win32RunFolder final : public Folder, private FolderQuestions {
 public:
  Win32RunFolder(HANDLE handle, std::string path, std::wstring wide, std::wstring lockName,
                 FolderId id)
      : handle_(handle),
        path_(std::move(path)),
        wide_(std::move(wide)),
        lock_(std::move(lockName)),
        id_(id) {}
  ~Win32RunFolder() override { CloseHandle(handle_); }
  Win32RunFolder(const Win32RunFolder&) = delete;
  Win32RunFolder& operator=(const Win32RunFolder&) = delete;

  const std::string& Path() const override { return path_; }
  CharWidthRule CharWidth() const override { return AnsiCharWidth; }

  bool TryLockForRun() override { return lock_.Take(false); }
  void LockForRun() override { lock_.Take(true); }

  std::unique_ptr<FolderSearch> FindFirst(const std::string& mask, int attributes) override {
    return SearchInFolder(handle_, mask, attributes);
  }
  bool CanName(const std::string& name) const override { return HasExactPlainForm(name); }
  // Each name is checked and turned into UTF-16 once; then the one rename, which refuses a
  // taken name.
  RenameResult RenameFile(const std::string& from, const std::string& to) override {
    const CheckedName source = CheckName(from);
    if (source.Refused) return {source.Refused};
    const CheckedName target = CheckName(to);
    if (target.Refused) return {target.Refused};
    EnsureTheFolderHeld();
    const DWORD error = RenameInFolder(handle_, source.Wide, target.Wide);
    if (error == ERROR_SUCCESS) return {};
    return {RefusalOfError(error)};
  }
  std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
    EnsureTheFolderHeld();
    return win32::OpenSequential(handle_, wide_, name, path_ + name);
  }
  std::unique_ptr<RandomAccessFile> OpenRandomAccess(const std::string& name) override {
    EnsureTheFolderHeld();
    return win32::OpenRandomAccess(handle_, wide_, name, path_ + name);
  }
  std::optional<std::uint32_t> LastWriteDosTime(const std::string& name) override {
    return win32::LastWriteDosTime(handle_, name);
  }
  FolderQuestions& Questions() override { return *this; }

 private:
  std::optional<Refusal> RenameRefusalFor(const std::string& from, const std::string& to,
                                          const RenamePlan& plan) override {
    return win32::RenameRefusalFor(handle_, from, to, plan);
  }
  bool EntryExists(const std::string& name) override {
    const CheckedName checked = CheckName(name);
    return !checked.Refused && EntryInFolder(handle_, checked.Wide);
  }
  std::string NameKey(const std::string& name) override {
    if (!ignoresCase_) ignoresCase_ = IgnoresCase(*this);
    return *ignoresCase_ ? UpperCaseKey(name) : name;
  }
  // The rename never replaces: there is nothing to choose.
  const char* RenameMethod() override { return MessageId("the OS's rename"); }

  // Where renames go by path (Wine), the path must still lead to the folder held.
  void EnsureTheFolderHeld() const {
    if (!RenamesByPath()) return;
    const std::optional<FolderId> now = FolderAt(wide_);
    if (now && *now != id_) {
      throw EFolderChanged(FolderChangedMessage(WithoutTrailingDelimiter(path_)));
    }
  }

  HANDLE handle_;
  std::string path_;
  std::wstring wide_;
  RunLock lock_;
  FolderId id_;
  std::optional<bool> ignoresCase_;
};

}  // namespace

OpenedFolder OpenRunFolder(const std::string& runFolder) {
  if (!IsPlainFolderPath(runFolder)) return Refusal::NotUsable;
  std::string path = runFolder;
  if (!LastCharIs(path, '\\', AnsiCharWidth)) path.push_back('\\');
  const std::wstring wide = *WideFromAnsi(path);
  const HANDLE handle = CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return RefusalOfError(GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    CloseHandle(handle);
    return Refusal::NoSuchFolder;
  }
  return std::make_unique<Win32RunFolder>(handle, std::move(path), wide, LockName(info, wide),
                                          IdOf(info));
}

}  // namespace hizuke::win32
