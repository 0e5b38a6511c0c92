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

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hizuke/Config.h"
#include "tests/app/ManifestReader.h"

namespace hizuke::test {
namespace {

constexpr wchar_t UninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\hizuke";
// The designed controls' identifiers follow the layout file's order; the folder list is first.
constexpr int FolderListId = 100;

std::wstring Wide(const std::string& text) {
  return {text.begin(), text.end()};  // ASCII: the build's paths and the project's texts
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = path;
  CoTaskMemFree(path);
  return folder;
}

std::wstring InstallFolder() { return KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\hizuke"; }
std::wstring Shortcut() { return KnownFolder(FOLDERID_Programs) + L"\\hizuke.lnk"; }
std::wstring Uninstaller() { return InstallFolder() + L"\\uninstall.exe"; }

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

// Runs the command and waits for it and for every process it starts: the uninstaller goes on
// as a copy of itself, so that it can delete its own file. The first process's exit code.
DWORD RunToTheEnd(std::wstring command) {
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &process)) {
    CloseHandle(job);
    return static_cast<DWORD>(-1);
  }
  AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &code);
  }
  for (int i = 0; i < 3000; ++i) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                   nullptr) ||
        info.ActiveProcesses == 0) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(job);
  return code;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

bool Installed() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, UninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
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

// The user's PATH as the registry holds it (HKCU\Environment, value Path): whether it is
// there, its type and its bytes.
struct PathValue {
  bool Exists = false;
  DWORD Type = REG_NONE;
  std::vector<BYTE> Bytes;
  bool operator==(const PathValue&) const = default;
};

void PrintTo(const PathValue& value, std::ostream* out) {
  if (!value.Exists) {
    *out << "(no Path)";
    return;
  }
  *out << (value.Type == REG_EXPAND_SZ ? "REG_EXPAND_SZ " : "REG_SZ ") << value.Bytes.size()
       << " bytes";
}

PathValue PathOf(DWORD type, const std::wstring& text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  return {true, type, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

std::wstring TextOf(const PathValue& value) {
  std::wstring text(reinterpret_cast<const wchar_t*>(value.Bytes.data()),
                    value.Bytes.size() / sizeof(wchar_t));
  if (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

PathValue ReadPath() {
  PathValue value;
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Environment", L"Path", RRF_RT_ANY | RRF_NOEXPAND,
                   &value.Type, nullptr, &size) != ERROR_SUCCESS) {
    return {};
  }
  value.Exists = true;
  value.Bytes.resize(size);
  RegGetValueW(HKEY_CURRENT_USER, L"Environment", L"Path", RRF_RT_ANY | RRF_NOEXPAND, &value.Type,
               value.Bytes.data(), &size);
  value.Bytes.resize(size);
  return value;
}

void WritePath(const PathValue& value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                  nullptr);
  if (value.Exists) {
    RegSetValueExW(key, L"Path", 0, value.Type, value.Bytes.data(),
                   static_cast<DWORD>(value.Bytes.size()));
  } else {
    RegDeleteValueW(key, L"Path");
  }
  RegCloseKey(key);
}

// A top-level window on a thread of its own, as every running program has, that counts the
// broadcasts telling it the environment has changed.
class EnvironmentChanges {
 public:
  EnvironmentChanges() {
    std::promise<DWORD> started;
    std::future<DWORD> id = started.get_future();
    thread_ = std::thread([this, &started] { Listen(started); });
    threadId_ = id.get();
  }
  ~EnvironmentChanges() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  int Count() const { return count_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE && lParam != 0 &&
        lstrcmpiW(reinterpret_cast<const wchar_t*>(lParam), L"Environment") == 0) {
      ++reinterpret_cast<EnvironmentChanges*>(GetWindowLongPtrW(window, GWLP_USERDATA))->count_;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  void Listen(std::promise<DWORD>& started) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"EnvironmentChanges";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, windowClass.hInstance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
    started.set_value(GetCurrentThreadId());
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    DestroyWindow(window);
  }

  std::thread thread_;
  DWORD threadId_ = 0;
  std::atomic<int> count_{0};
};

// Setup with /PATH=1 (the box on its components page) puts the programs' folder on the user's
// PATH, and the uninstaller takes it off; the user's own value is left as it was, byte for
// byte, of its type, and of any length (setup's own strings hold 1024 characters).
class SetupPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Installed()) RunToTheEnd(Quoted(Uninstaller()) + L" /S");
    saved_ = ReadPath();
  }
  void TearDown() override {
    if (Installed()) RunToTheEnd(Quoted(Uninstaller()) + L" /S");
    WritePath(saved_);
  }
  static DWORD Install(const wchar_t* options) {
    return RunToTheEnd(Quoted(WideOnDriveZ(HIZUKE_SETUP)) + L" " + options);
  }
  static DWORD Uninstall() { return RunToTheEnd(Quoted(Uninstaller()) + L" /S"); }

  PathValue saved_;
};

TEST_F(SetupPathTest, PutsTheFolderOnThePathAndTheUninstallerTakesItOff) {
  std::wstring longest;
  while (longest.size() < 3000)
    longest += L"%USERPROFILE%\\tools\\" + std::to_wstring(longest.size()) + L";";
  const struct {
    PathValue Before;
    std::wstring Installed;  // with the folder
  } cases[] = {
      {{}, InstallFolder()},
      {PathOf(REG_SZ, L"C:\\a"), L"C:\\a;" + InstallFolder()},
      {PathOf(REG_EXPAND_SZ, L"C:\\a;"), L"C:\\a;" + InstallFolder() + L";"},
      {PathOf(REG_EXPAND_SZ, longest), longest + InstallFolder() + L";"},
  };
  for (const auto& [before, installed] : cases) {
    SCOPED_TRACE(testing::PrintToString(before));
    WritePath(before);
    const EnvironmentChanges changes;
    ASSERT_EQ(Install(L"/S /PATH=1"), 0u);
    const PathValue with = ReadPath();
    EXPECT_EQ(with.Type, before.Exists ? before.Type : REG_EXPAND_SZ);
    EXPECT_EQ(TextOf(with), installed);
    EXPECT_EQ(changes.Count(), 1) << "no WM_SETTINGCHANGE told the programs";
    ASSERT_EQ(Uninstall(), 0u);
    EXPECT_EQ(ReadPath(), before);
    EXPECT_EQ(changes.Count(), 2) << "no WM_SETTINGCHANGE told the programs";
  }
}

TEST_F(SetupPathTest, WithoutTheOptionThePathIsLeftAlone) {
  const PathValue before = PathOf(REG_EXPAND_SZ, L"C:\\a");
  WritePath(before);
  for (const wchar_t* options : {L"/S", L"/S /PATH=0"}) {
    ASSERT_EQ(Install(options), 0u);
    EXPECT_EQ(ReadPath(), before) << options;
    ASSERT_EQ(Uninstall(), 0u);
    EXPECT_EQ(ReadPath(), before) << options;
  }
}

// A folder the user had put on the PATH is theirs: setup adds it again nowhere, and the
// uninstaller does not take it off.
TEST_F(SetupPathTest, AFolderThatWasThereStaysThere) {
  std::wstring upper = InstallFolder();
  CharUpperW(upper.data());
  const PathValue before = PathOf(REG_EXPAND_SZ, L"C:\\a;" + upper + L"\\;C:\\b");
  WritePath(before);
  ASSERT_EQ(Install(L"/S /PATH=1"), 0u);
  EXPECT_EQ(ReadPath(), before);
  ASSERT_EQ(Uninstall(), 0u);
  EXPECT_EQ(ReadPath(), before);
}

// Entries added since the install stay, in their place; only the folder setup added goes.
TEST_F(SetupPathTest, EntriesAddedSinceStayWhenTheFolderGoes) {
  WritePath(PathOf(REG_EXPAND_SZ, L"C:\\a"));
  ASSERT_EQ(Install(L"/S /PATH=1"), 0u);
  WritePath(PathOf(REG_EXPAND_SZ, TextOf(ReadPath()) + L";D:\\later"));
  ASSERT_EQ(Uninstall(), 0u);
  EXPECT_EQ(ReadPath(), PathOf(REG_EXPAND_SZ, L"C:\\a;D:\\later"));
}

// Setup asks for no administrator rights: Windows starts it as the user who runs it.
TEST(SetupProgramTest, AsksForNoAdministratorRights) {
  const ManifestOf manifest(WideOnDriveZ(HIZUKE_SETUP));
  ASSERT_TRUE(manifest.Read());
  EXPECT_EQ(manifest.RunLevel().RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
}

}  // namespace
}  // namespace hizuke::test
