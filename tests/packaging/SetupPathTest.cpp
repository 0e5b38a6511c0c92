// SPDX-License-Identifier: MIT
// Setup's option to put hizuke-cli on the user's PATH, under Wine in the setup program's own
// prefix: what it writes to the user's Path value, what the uninstaller leaves there, and the
// broadcasts that tell the running programs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ManifestReader.h"
#include "tests/packaging/SetupDriver.h"

namespace hizuke::test {
namespace {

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

}  // namespace
}  // namespace hizuke::test
