// SPDX-License-Identifier: MIT
// The manifests the programs carry, read back as Windows reads them before it starts a
// program: through an activation context made from the program's manifest resource.
#include <gtest/gtest.h>
#include <windows.h>

#include <uxtheme.h>

#include <string>
#include <vector>

#include "tests/app/ManifestReader.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

// Windows 10 and 11, 8.1, 8, 7 and Vista.
const std::vector<std::wstring> EverySupportedOs = {
    L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}", L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",
    L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}", L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",
    L"{E2011457-1546-43C5-A5FE-008DEEE3D3F0}"};

// The manifest is resource 1 of its type, the one Windows reads for a process, and the only
// one there.
std::vector<ULONG_PTR> ManifestResources(const std::string& exe) {
  std::vector<ULONG_PTR> ids;
  const HMODULE module =
      LoadLibraryExW(WideOnDriveZ(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  EXPECT_NE(module, nullptr);
  if (module == nullptr) return ids;
  EnumResourceNamesW(
      module, MAKEINTRESOURCEW(24),
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
        reinterpret_cast<std::vector<ULONG_PTR>*>(found)->push_back(
            IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&ids));
  FreeLibrary(module);
  return ids;
}

void ExpectCommonEntries(const ManifestOf& manifest) {
  EXPECT_EQ(manifest.SupportedOs(), EverySupportedOs);
  EXPECT_EQ(manifest.Setting(Settings2016, L"longPathAware"), L"true");
  const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level = manifest.RunLevel();
  EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
  EXPECT_EQ(level.UiAccess, 0u);
}

TEST(ManifestTest, TheWindowAsksForVisualStylesTheMonitorsDensityAndLongPaths) {
  EXPECT_EQ(ManifestResources(HIZUKE_EXE), std::vector<ULONG_PTR>{1});
  const ManifestOf manifest(WideOnDriveZ(HIZUKE_EXE));
  ASSERT_TRUE(manifest.Read()) << "no manifest Windows can read, error " << GetLastError();
  ExpectCommonEntries(manifest);
  EXPECT_EQ(manifest.Setting(Settings2016, L"dpiAwareness"), L"PerMonitorV2");
  EXPECT_EQ(manifest.Setting(Settings2005, L"dpiAware"), L"true/pm");
  const std::vector<std::wstring> assemblies = manifest.Assemblies();
  ASSERT_EQ(assemblies.size(), 2u);
  EXPECT_EQ(assemblies[0].rfind(L"io.github.hizuke.hizuke,", 0), 0u) << assemblies[0];
  // The dependency resolves to the common controls of version 6.
  EXPECT_EQ(assemblies[1].rfind(L"Microsoft.Windows.Common-Controls,", 0), 0u) << assemblies[1];
  EXPECT_NE(assemblies[1].find(L"publicKeyToken=\"6595b64144ccf1df\""), std::wstring::npos);
  EXPECT_NE(assemblies[1].find(L"version=\"6."), std::wstring::npos) << assemblies[1];
}

// The command line has no window to scale and no controls to style.
TEST(ManifestTest, TheCommandLineAsksForLongPaths) {
  EXPECT_EQ(ManifestResources(HIZUKE_CLI_PATH), std::vector<ULONG_PTR>{1});
  const ManifestOf manifest(WideOnDriveZ(HIZUKE_CLI_PATH));
  ASSERT_TRUE(manifest.Read()) << "no manifest Windows can read, error " << GetLastError();
  ExpectCommonEntries(manifest);
  EXPECT_EQ(manifest.Setting(Settings2016, L"dpiAwareness"), L"");
  const std::vector<std::wstring> assemblies = manifest.Assemblies();
  ASSERT_EQ(assemblies.size(), 1u);
  EXPECT_EQ(assemblies[0].rfind(L"io.github.hizuke.hizuke-cli,", 0), 0u) << assemblies[0];
}

// This test program carries the window's resources, so its buttons are the ones hizuke.exe
// gets: the common controls' version 6, drawn with the visual style.
TEST(ManifestTest, TheWindowsButtonsHaveTheVisualStyle) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  EXPECT_NE(GetWindowTheme(HandleOf(*form->Button1)), nullptr);
  EXPECT_NE(GetWindowTheme(HandleOf(*form->BitBtn1)), nullptr);
}

}  // namespace
}  // namespace hizuke::test
