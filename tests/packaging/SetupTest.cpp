// SPDX-License-Identifier: MIT
// The setup program a Windows user runs, under Wine in a prefix of its own whose user folders
// lie in a home folder of the test's: the silent install, the installed window started from
// its Start-menu entry, and the silent uninstall, which takes away what setup put there and
// nothing else.
#include <gtest/gtest.h>
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hizuke/Config.h"
#include "tests/app/ManifestReader.h"
#include "tests/packaging/SetupDriver.h"

namespace hizuke::test {
namespace {

// The designed controls' identifiers follow the layout file's order; the folder list is first.
constexpr int FolderListId = 100;

std::wstring Wide(const std::string& text) {
  return {text.begin(), text.end()};  // ASCII: the build's paths and the project's texts
}

std::wstring Shortcut() { return KnownFolder(FOLDERID_Programs) + L"\\hizuke.lnk"; }

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Every entry below the folder, by its path from there, with a file's size (-1 for a folder).
std::map<std::wstring, LONGLONG> Tree(const std::wstring& folder, const std::wstring& under = L"") {
  std::map<std::wstring, LONGLONG> entries;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = under.empty() ? name : under + L"\\" + name;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      entries[path] = -1;
      entries.merge(Tree(folder + L"\\" + name, path));
    } else {
      entries[path] = (static_cast<LONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

std::vector<std::wstring> Names(const std::map<std::wstring, LONGLONG>& tree) {
  std::vector<std::wstring> names;
  for (const auto& entry : tree) names.push_back(entry.first);
  return names;
}

std::wstring Text(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, UninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return L"(none)";
  }
  return value;
}

DWORD Number(const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  RegGetValueW(HKEY_CURRENT_USER, UninstallKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
  return value;
}

struct ShortcutSeen {
  std::wstring Target;
  std::wstring Folder;
  std::wstring Description;
  std::wstring Icon;
};

ShortcutSeen ReadShortcut(const std::wstring& path) {
  ShortcutSeen seen;
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return seen;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
      wchar_t text[MAX_PATH] = {};
      link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
      seen.Target = text;
      link->GetWorkingDirectory(text, MAX_PATH);
      seen.Folder = text;
      link->GetDescription(text, MAX_PATH);
      seen.Description = text;
      int index = -1;
      link->GetIconLocation(text, MAX_PATH, &index);
      seen.Icon = std::wstring(text) + L"," + std::to_wstring(index);
    }
    file->Release();
  }
  link->Release();
  return seen;
}

HWND WindowOfProcess(DWORD process) {
  for (HWND window = FindWindowExW(nullptr, nullptr, L"HizukeForm", nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, L"HizukeForm", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == process && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

class SetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

  void SetUp() override {
    // An earlier run that stopped half-way may have left an installation.
    if (Installed()) RunToTheEnd(Quoted(Uninstaller()) + L" /S");
    ASSERT_FALSE(Exists(InstallFolder()));
    userFolders_ = UserFolders();
    menu_ = Tree(KnownFolder(FOLDERID_Programs));
    ASSERT_EQ(RunToTheEnd(Quoted(WideOnDriveZ(HIZUKE_SETUP)) + L" /S"), 0u);
  }
  void TearDown() override {
    if (Installed()) RunToTheEnd(Quoted(Uninstaller()) + L" /S");
  }

  // What the user keeps in the folders of their profile.
  static std::map<std::wstring, std::map<std::wstring, LONGLONG>> UserFolders() {
    std::map<std::wstring, std::map<std::wstring, LONGLONG>> folders;
    for (const KNOWNFOLDERID* id : {&FOLDERID_Pictures, &FOLDERID_Documents, &FOLDERID_Desktop}) {
      folders[KnownFolder(*id)] = Tree(KnownFolder(*id));
    }
    return folders;
  }

  std::map<std::wstring, std::map<std::wstring, LONGLONG>> userFolders_;
  std::map<std::wstring, LONGLONG> menu_;
};

TEST_F(SetupTest, PutsBothProgramsInOneFolderWithAStartMenuEntryAndAnUninstallEntry) {
  std::vector<std::wstring> expected = {L"LICENSE.txt", L"README.txt", L"hizuke-cli.exe",
                                        L"hizuke.exe", L"uninstall.exe"};
  if (!std::string(HIZUKE_NOTICES).empty()) expected.push_back(Wide(HIZUKE_NOTICES));
  std::sort(expected.begin(), expected.end());
  const std::map<std::wstring, LONGLONG> installed = Tree(InstallFolder());
  EXPECT_EQ(Names(installed), expected);
  for (const auto& entry : installed) EXPECT_GT(entry.second, 0);

  const ShortcutSeen shortcut = ReadShortcut(Shortcut());
  EXPECT_EQ(shortcut.Target, InstallFolder() + L"\\hizuke.exe");
  EXPECT_EQ(shortcut.Folder, KnownFolder(FOLDERID_Pictures));
  EXPECT_EQ(shortcut.Icon, InstallFolder() + L"\\hizuke.exe,0");
  // The setup program's texts are in the system's language, Japanese here.
  EXPECT_EQ(shortcut.Description, L"JPEG ファイルの名前に撮影日時を付けます");

  EXPECT_EQ(Text(L"DisplayName"), L"hizuke");
  EXPECT_EQ(Text(L"DisplayVersion"), Wide(HIZUKE_VERSION));
  EXPECT_EQ(Text(L"Publisher"), L"The hizuke authors");
  // An address only where the build was given one.
  EXPECT_EQ(Text(L"Contact"),
            std::string_view(HIZUKE_CONTACT).empty() ? L"(none)" : Wide(HIZUKE_CONTACT));
  EXPECT_EQ(Text(L"DisplayIcon"), InstallFolder() + L"\\hizuke.exe,0");
  EXPECT_EQ(Text(L"InstallLocation"), InstallFolder());
  EXPECT_EQ(Text(L"UninstallString"), Quoted(Uninstaller()));
  EXPECT_EQ(Text(L"QuietUninstallString"), Quoted(Uninstaller()) + L" /S");
  EXPECT_EQ(Number(L"NoModify"), 1u);
  EXPECT_EQ(Number(L"NoRepair"), 1u);
  LONGLONG bytes = 0;
  for (const auto& entry : installed) bytes += entry.second;
  EXPECT_NEAR(Number(L"EstimatedSize"), bytes / 1024.0, 2.0);
}

TEST_F(SetupTest, TheInstalledWindowStartsFromItsStartMenuEntryInThePicturesFolder) {
  // As the shell starts a shortcut: its program, in its folder.
  const ShortcutSeen shortcut = ReadShortcut(Shortcut());
  std::wstring command = Quoted(shortcut.Target);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             shortcut.Folder.c_str(), &startup, &process));
  CloseHandle(process.hThread);
  // Whatever the test finds, the program does not outlive it.
  const std::unique_ptr<void, void (*)(HANDLE)> started(process.hProcess, [](HANDLE running) {
    if (WaitForSingleObject(running, 0) == WAIT_TIMEOUT) TerminateProcess(running, 1);
    CloseHandle(running);
  });
  HWND window = nullptr;
  for (int i = 0; i < 500 && window == nullptr; ++i) {
    window = WindowOfProcess(process.dwProcessId);
    if (window == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(window, nullptr);
  // The folder list's current folder, the one it opened at, is the last of its path.
  const HWND folders = GetDlgItem(window, FolderListId);
  const auto current = static_cast<int>(SendMessageW(folders, LB_GETCURSEL, 0, 0));
  wchar_t row[MAX_PATH] = {};
  SendMessageW(folders, LB_GETTEXT, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(row));
  const std::wstring pictures = KnownFolder(FOLDERID_Pictures);
  EXPECT_EQ(row, pictures.substr(pictures.rfind(L'\\') + 1));
  PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &code);
  }
  EXPECT_EQ(code, 0u);
}

TEST_F(SetupTest, UninstallRemovesWhatSetupPutThereAndNothingElse) {
  ASSERT_EQ(RunToTheEnd(Quoted(Uninstaller()) + L" /S"), 0u);
  EXPECT_FALSE(Installed());
  EXPECT_FALSE(Exists(InstallFolder()));
  EXPECT_FALSE(Exists(Shortcut()));
  EXPECT_EQ(Tree(KnownFolder(FOLDERID_Programs)), menu_);
  EXPECT_EQ(UserFolders(), userFolders_);
}

// A file the user has put in the programs' folder is not setup's: it stays, with its folder.
TEST_F(SetupTest, UninstallLeavesAFileOfTheUsersInTheProgramsFolder) {
  const std::wstring notes = InstallFolder() + L"\\notes.txt";
  const HANDLE file = CreateFileW(notes.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "mine", 4, &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(RunToTheEnd(Quoted(Uninstaller()) + L" /S"), 0u);
  EXPECT_FALSE(Installed());
  EXPECT_EQ(Tree(InstallFolder()), (std::map<std::wstring, LONGLONG>{{L"notes.txt", 4}}));
  DeleteFileW(notes.c_str());
  RemoveDirectoryW(InstallFolder().c_str());
}

// Setup asks for no administrator rights: Windows starts it as the user who runs it.
TEST(SetupProgramTest, AsksForNoAdministratorRights) {
  const ManifestOf manifest(WideOnDriveZ(HIZUKE_SETUP));
  ASSERT_TRUE(manifest.Read());
  EXPECT_EQ(manifest.RunLevel().RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
}

}  // namespace
}  // namespace hizuke::test
