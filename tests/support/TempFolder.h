// SPDX-License-Identifier: MIT
#pragma once

#include <ctime>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace hizuke::test {

// A real folder under the system's temporary folder, removed with all it holds at the end.
// Names are bytes in the platform's code page (UTF-8 on Linux, the active code page on
// Windows), as the run-time layer takes them.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + Delimiter + name; }

  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  void MakeFolder(const std::string& name) const;
  // Hides the entry as the OS does: by its attribute on Windows; on Linux a hidden entry is
  // one whose name starts with a dot, so only such a name is accepted.
  void MakeHidden(const std::string& name) const;
  // Sets the entry's own modification time (a link's own, not its target's).
  void SetLastWrite(const std::string& name, std::time_t when) const;

  // Whether an entry of that name is there, of whatever kind.
  bool Exists(const std::string& name) const;

  // The folder's entries, sorted by name.
  std::vector<std::string> Names() const;
  // The folder's entries in the order the directory itself gives them.
  std::vector<std::string> NamesInDirectoryOrder() const;

#ifdef _WIN32
  static constexpr char Delimiter = '\\';

  // Names that may have no form in the code page, made and read through the wide API.
  std::wstring WidePath() const { return widePath_; }
  std::wstring WidePathOf(const std::wstring& name) const { return widePath_ + L"\\" + name; }
  void WriteFile(const std::wstring& name, const std::string& bytes) const;
  void MakeFolder(const std::wstring& name) const;
  std::vector<std::wstring> WideNames() const;

  void SetAttributes(const std::string& name, DWORD attributes) const;
  // The last-write time, given as UTC.
  void SetLastWrite(const std::string& name, const SYSTEMTIME& utc) const;
#else
  static constexpr char Delimiter = '/';

  void MakeFifo(const std::string& name) const;
  void MakeSymlink(const std::string& name, const std::string& target) const;
  // A Unix-domain socket bound to that name (and closed again: the entry stays).
  void MakeSocket(const std::string& name) const;
#endif

 private:
  std::string path_;
#ifdef _WIN32
  std::wstring widePath_;
#endif
};

// Entries named like pictures that are no regular files, made in the folder, and last a name
// with no entry at all: a folder on every OS, and on POSIX a FIFO (which must not make a
// reader wait for a writer) and links that dangle, lead to devices or lead to themselves.
std::vector<std::string> MakeEntriesThatAreNoFiles(const TempFolder& folder);

// stem + number + extension, as fixtures name their many files ("f12.jpg"). Appended piece by
// piece: GCC 12 at -O2 and above takes "x" + std::to_string(i) for an overlapping copy
// (a false -Wrestrict).
std::string NumberedName(const std::string& stem, int number, const std::string& extension);

// A wall-clock time's fields as the C library holds them, in no zone; whether summer time is
// in force is left for mktime to find.
std::tm CalendarFields(int year, int month, int day, int hour, int minute, int second);

// Seconds since 1970 for a UTC wall-clock time, whatever the time zone.
std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second);

#ifdef _WIN32
// An open handle to a file, shared for reading and writing, held until the object goes.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path);
  ~HeldOpen();
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// UTF-16 text in code page 932, whatever the active code page: the tests' own fixed point.
std::string InCodePage932(const std::wstring& text);
#else
// Seconds since 1970 for a wall-clock time in the current TZ.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second);

// TZ set for the lifetime of the object, then put back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool hadZone_;
  std::string oldZone_;
};

// The number of file descriptors this process has open; a leaked search or file shows here.
int OpenDescriptorCount();
#endif

}  // namespace hizuke::test
