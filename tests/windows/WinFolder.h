// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace hizuke::test {

// A real folder under Windows' temporary folder, removed with all it holds at the end. Names
// are bytes in the active code page, as the ANSI calls take them.
class WinFolder {
 public:
  WinFolder();
  ~WinFolder();
  WinFolder(const WinFolder&) = delete;
  WinFolder& operator=(const WinFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "\\" + name; }

  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  void MakeFolder(const std::string& name) const;
  void SetAttributes(const std::string& name, DWORD attributes) const;
  // The last-write time, given as UTC.
  void SetLastWrite(const std::string& name, const SYSTEMTIME& utc) const;
  bool Exists(const std::string& name) const;

  // The folder's entries (not "." and ".."), in the order the search gives them.
  std::vector<std::string> NamesInSearchOrder() const;
  // The same, sorted by bytes.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

// An open handle to a file, held until the object goes.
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

}  // namespace hizuke::test
