// SPDX-License-Identifier: MIT
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace hizuke::test {

// A real folder under the system's temporary folder, removed with all it holds at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  void MakeFolder(const std::string& name) const;
  void MakeFifo(const std::string& name) const;
  void MakeSymlink(const std::string& name, const std::string& target) const;
  // A Unix-domain socket bound to that name (and closed again: the entry stays).
  void MakeSocket(const std::string& name) const;
  // Sets the entry's own modification time (a link's own, not its target's).
  void SetLastWrite(const std::string& name, std::time_t when) const;

  // Whether an entry of that name is there, of whatever kind.
  bool Exists(const std::string& name) const;

  // The folder's entries, sorted by name.
  std::vector<std::string> Names() const;
  // The folder's entries in the order the directory itself gives them.
  std::vector<std::string> NamesInDirectoryOrder() const;

 private:
  std::string path_;
};

// stem + number + extension, as fixtures name their many files ("f12.jpg"). Appended piece by
// piece: GCC 12 at -O2 and above takes "x" + std::to_string(i) for an overlapping copy
// (a false -Wrestrict).
std::string NumberedName(const std::string& stem, int number, const std::string& extension);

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

}  // namespace hizuke::test
