// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace hizuke::test {

inline constexpr wchar_t Settings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
inline constexpr wchar_t Settings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

// The Linux path of a file of the build tree, as Wine's Z: drive shows it.
std::wstring WideOnDriveZ(const std::string& path);

// A program's manifest as Windows reads it before it starts the program: through an
// activation context made from the program's manifest resource (resource 1).
class ManifestOf {
 public:
  explicit ManifestOf(const std::wstring& exe);
  ~ManifestOf();
  ManifestOf(const ManifestOf&) = delete;
  ManifestOf& operator=(const ManifestOf&) = delete;

  bool Read() const { return context_ != INVALID_HANDLE_VALUE; }
  // A windowsSettings entry, or "" when the manifest has none.
  std::wstring Setting(const wchar_t* space, const wchar_t* name) const;
  // The supportedOS entries, as GUIDs in braces.
  std::vector<std::wstring> SupportedOs() const;
  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION RunLevel() const;
  // The assemblies the context holds, the program's own first, by their identities.
  std::vector<std::wstring> Assemblies() const;

 private:
  std::wstring path_;
  HANDLE context_ = INVALID_HANDLE_VALUE;
};

}  // namespace hizuke::test
