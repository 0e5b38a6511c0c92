// SPDX-License-Identifier: MIT
// hizuke.exe itself, started as a user starts it in a folder and driven from outside through
// its window's messages: the caption, both buttons, the error box, Return and Alt+C.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <thread>

#include "hizuke/Config.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/RunTime.h"
#include "platform/vcl/win32/Win32Form.h"
#include "platform/vcl/win32/Win32WaitBox.h"
#include "tests/support/ExeDriver.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/support/OtherRun.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

// The designed controls' identifiers follow the layout file's order.
constexpr int Button1Id = FirstControlId + 3;
constexpr int Button2Id = FirstControlId + 4;

// Alt+C, as the keyboard sends it to the window.
void PostAltC(HWND window) {
  PostMessageA(window, WM_SYSKEYDOWN, 'C', 1 | (1 << 29));
  PostMessageA(window, WM_SYSCHAR, 'c', 1 | (1 << 29));
  PostMessageA(window, WM_SYSKEYUP, 'C', 1 | (1 << 29) | (3u << 30));
}

// hizuke.exe started in the folder, with its window up.
struct StartedWindow {
  explicit StartedWindow(const std::string& folder)
      : Program(HIZUKE_EXE, folder),
        Window(WaitFor([&] { return WindowOfProcess("HizukeForm", nullptr, Program.Id()); })) {}
  Started Program;
  HWND Window;
};

// The version in its resources is the project's; its icon is the designed picture's size.
TEST(HizukeExeTest, CarriesTheProjectsVersionAndItsIcon) {
  const std::string exe = OnDriveZ(HIZUKE_EXE);
  std::string info(GetFileVersionInfoSizeA(exe.c_str(), nullptr), '\0');
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &size));
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(HIZUKE_VERSION_MINOR, HIZUKE_VERSION_MAJOR));
  char* text = nullptr;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\041103A4\\ProductVersion",
                             reinterpret_cast<void**>(&text), &size));
  EXPECT_STREQ(text, HIZUKE_VERSION);
  // Who made it, and no address: that is the distributor's to give.
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\041103A4\\CompanyName",
                             reinterpret_cast<void**>(&text), &size));
  EXPECT_STREQ(text, "The hizuke authors");

  const HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  const auto icon = static_cast<HICON>(LoadImageA(module, "MAINICON", IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(icon, nullptr);
  ICONINFO parts{};
  ASSERT_TRUE(GetIconInfo(icon, &parts));
  BITMAP mask{};
  GetObjectA(parts.hbmMask, sizeof mask, &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  DeleteObject(parts.hbmMask);
  DeleteObject(parts.hbmColor);
  DestroyIcon(icon);
  FreeLibrary(module);
}

// The icon holds the designed 16-colour picture at 32 pixels, and the same picture at the
// sizes Windows shows on displays above 100% and in Explorer, so that none is stretched.
TEST(HizukeExeTest, ItsIconHasThePictureAtEachSizeWindowsAsksFor) {
  const HMODULE module =
      LoadLibraryExA(OnDriveZ(HIZUKE_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  const HRSRC found = FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_NE(found, nullptr);
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(group, nullptr);
  // A group is three words (the count last), then 14 bytes an entry: width, height, colours,
  // a reserved byte, planes, bits a pixel, size and resource id.
  WORD count = 0;
  std::memcpy(&count, group + 4, sizeof count);
  std::set<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = group + 6 + 14 * i;
    const int size = entry[0] == 0 ? 256 : entry[0];
    sizes.insert(size);
    WORD bits = 0;
    std::memcpy(&bits, entry + 6, sizeof bits);
    if (size == 32) {
      EXPECT_EQ(entry[2], 16) << "the 32 px picture has 16 colours";
      EXPECT_EQ(bits, 4);
    }
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 256}));
  FreeLibrary(module);
}

TEST(HizukeExeTest, RenamesRestoresShowsTheErrorBoxAndEndsWithAltC) {
  TempFolder folder;
  const std::string photo = InCodePage932(L"写真.jpg");
  folder.WriteFile(photo, "\xFF\xD8 TimeDate:924080700\r\n");
  folder.WriteFile("h.jpg", "\xFF\xD8 TimeDate:924080700\r\n");
  folder.MakeHidden("h.jpg");
  Started hizuke(HIZUKE_EXE, folder.Path());
  ASSERT_TRUE(hizuke.Ok());
  const HWND window = WaitFor([&] { return WindowOfProcess("HizukeForm", nullptr, hizuke.Id()); });
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(window), ExpectedCaption());
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 602);
  EXPECT_EQ(client.bottom, 396);

  const std::string dated = "1999-04-14 09;05 ";
  SendMessageA(GetDlgItem(window, Button1Id), BM_CLICK, 0, 0);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{dated + "h.jpg", dated + photo}));
  SendMessageA(GetDlgItem(window, Button2Id), BM_CLICK, 0, 0);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"h.jpg", photo}));

  // A folder named like a picture stops the run with the error box, titled with the title.
  folder.MakeFolder("sub.jpg");
  PostMessageA(GetDlgItem(window, Button1Id), BM_CLICK, 0, 0);
  const HWND box = WaitFor([&] { return WindowOfProcess("#32770", "hizuke", hizuke.Id()); });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), FileOpenMessage(folder.PathOf("sub.jpg")) + ".");
  // Return closes it, and the window goes on.
  const HWND ok = GetDlgItem(box, IDOK);
  ASSERT_NE(ok, nullptr);
  PostMessageA(ok, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(ok, WM_KEYUP, VK_RETURN, 1 | (3u << 30));
  EXPECT_NE(WaitFor([&] { return IsWindow(box) ? nullptr : window; }), nullptr);
  EXPECT_TRUE(IsWindowVisible(window));

  PostAltC(window);
  EXPECT_EQ(hizuke.Ended(), 0u);
}

// On a folder another run holds: a click on "Short to Long" shows the wait box within a
// second; Escape gives the click up, which renames nothing; Alt+C then ends the program
// within five seconds. Without the Escape, Alt+C ends it during the wait.
void ClickGiveUpAndEnd(const TempFolder& folder, bool escape = true) {
  const std::vector<std::string> names = folder.Names();
  StartedWindow hizuke(folder.Path());
  ASSERT_NE(hizuke.Window, nullptr);
  PostMessageA(GetDlgItem(hizuke.Window, Button1Id), BM_CLICK, 0, 0);
  const ULONGLONG clicked = GetTickCount64();
  const HWND box = WaitFor(
      [&] { return WindowOfProcess(Win32WaitBox::WindowClass, nullptr, hizuke.Program.Id()); });
  ASSERT_NE(box, nullptr);
  EXPECT_LT(GetTickCount64() - clicked, 1000u);
  const HWND cancel = GetDlgItem(box, IDCANCEL);
  const ULONGLONG escaped = GetTickCount64();
  if (escape) {
    PostMessageA(cancel, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(cancel, WM_KEYUP, VK_ESCAPE, 1 | (3u << 30));
    EXPECT_NE(WaitFor([&] { return IsWindow(box) ? nullptr : hizuke.Window; }), nullptr);
  }
  // The keys go to the window with the focus: the box's button, or the form's once it is gone.
  PostAltC(escape ? hizuke.Window : cancel);
  EXPECT_EQ(hizuke.Program.Ended(), 0u);
  EXPECT_LT(GetTickCount64() - escaped, 5000u);
  EXPECT_EQ(folder.Names(), names) << "the given-up click renamed something";
}

// A click on the free folder runs at once: `done` says when it has.
void ClickRuns(const TempFolder& folder, int buttonId, const std::function<bool()>& done) {
  StartedWindow hizuke(folder.Path());
  ASSERT_NE(hizuke.Window, nullptr);
  PostMessageA(GetDlgItem(hizuke.Window, buttonId), BM_CLICK, 0, 0);
  EXPECT_NE(WaitFor([&] { return done() ? hizuke.Window : nullptr; }), nullptr);
  PostMessageA(hizuke.Window, WM_CLOSE, 0, 0);
  EXPECT_EQ(hizuke.Program.Ended(), 0u);
}

// Another program's run holds the folder, its named mutex: the click waits and can be given
// up; once the other run has ended, a click runs.
TEST(HizukeExeTest, AClickOnAHeldFolderWaitsAndTheProgramStillEnds) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "\xFF\xD8 TimeDate:924080700\r\n");
  OtherRun other(folder.Path());
  ASSERT_TRUE(other.Holds());
  ClickGiveUpAndEnd(folder);
  ClickGiveUpAndEnd(folder, false);
  other.EndIn(std::chrono::milliseconds(0));
  ClickRuns(folder, Button1Id,
            [&] { return folder.Names() == std::vector<std::string>{"1999-04-14 09;05 a.jpg"}; });
}

// A hizuke-cli.exe run, its threads suspended (as SIGSTOP stops one on Linux) while it holds
// the folder, keeps the click waiting in the same way. Let go on, the run ends, and a new
// click runs.
TEST(HizukeExeTest, AStoppedCommandLineRunKeepsTheClickWaitingUntilItGoesOn) {
  TempFolder folder;
  constexpr int Pictures = 2000;
  for (int i = 0; i < Pictures; ++i) {
    folder.WriteFile("P" + std::to_string(10000 + i) + ".JPG", "\xFF\xD8 TimeDate:924080700\r\n");
  }
  const auto dated = [&] {
    const std::vector<std::string> names = folder.Names();
    return std::count_if(names.begin(), names.end(),
                         [](const std::string& name) { return name.size() > 12; });
  };
  // Whether another run holds the folder: a run of this test's cannot have its lock.
  const auto held = [&] {
    const OpenedFolder probe = RunTime::Default().OpenFolder(folder.Path() + "\\");
    return probe && !probe->TryLockForRun();
  };
  std::unique_ptr<Started> cli;
  for (int attempt = 0; attempt < 3 && cli == nullptr; ++attempt) {
    cli = std::make_unique<Started>(HIZUKE_CLI_PATH, folder.Path(), "short-to-long .");
    ASSERT_TRUE(cli->Ok());
    while (cli->Running() && !held()) {
    }
    cli->Suspend(true);
    if (held()) break;
    cli->Suspend(false);
    cli->Ended();
    cli.reset();
    RunExe(HIZUKE_CLI_PATH, "long-to-short .", folder.Path());
  }
  ASSERT_NE(cli, nullptr) << "the command line's run was never caught holding the folder";
  ClickGiveUpAndEnd(folder);
  cli->Suspend(false);
  EXPECT_EQ(cli->Ended(), 0u);
  EXPECT_EQ(dated(), Pictures);
  ClickRuns(folder, Button2Id, [&] { return dated() == 0; });
}

// The taskbar shows a button for each visible top-level window that has no owner and is no
// tool window, with that window's text: the application's window, titled with the title,
// owns the form, whose caption is the banner. Closing the program from its button closes the
// form, as its close box does.
TEST(HizukeExeTest, TheTaskbarButtonShowsTheTitleAndTheCaptionTheBanner) {
  TempFolder folder;
  Started hizuke(HIZUKE_EXE, folder.Path());
  ASSERT_TRUE(hizuke.Ok());
  const HWND form = WaitFor([&] { return WindowOfProcess("HizukeForm", nullptr, hizuke.Id()); });
  ASSERT_NE(form, nullptr);
  const HWND application =
      WaitFor([&] { return WindowOfProcess("HizukeApplication", nullptr, hizuke.Id()); });
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(TextOf(application), "hizuke");
  EXPECT_TRUE(IsWindowVisible(application));
  EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
  EXPECT_EQ(GetWindowLongPtrA(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  RECT unseen{};
  GetWindowRect(application, &unseen);
  EXPECT_EQ(unseen.right - unseen.left, 0);
  EXPECT_EQ(unseen.bottom - unseen.top, 0);

  EXPECT_EQ(GetWindow(form, GW_OWNER), application);
  EXPECT_EQ(GetWindowLongPtrA(form, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(TextOf(form), ExpectedCaption());
  // Neither can be minimised from the taskbar.
  SendMessageA(application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsIconic(application));
  EXPECT_TRUE(IsWindowVisible(form));

  PostMessageA(application, WM_CLOSE, 0, 0);
  EXPECT_EQ(hizuke.Ended(), 0u);
}

// The program as Windows starts it, under its manifest, at the display's density.
TEST(ScaledHizukeExeTest, OpensAtTheDisplaysDensity) {
  TempFolder folder;
  Started hizuke(HIZUKE_EXE, folder.Path());
  ASSERT_TRUE(hizuke.Ok());
  const HWND window = WaitFor([&] { return WindowOfProcess("HizukeForm", nullptr, hizuke.Id()); });
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, MulDiv(602, TestDpi(), 96));
  EXPECT_EQ(client.bottom, MulDiv(396, TestDpi(), 96));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(hizuke.Ended(), 0u);
}

}  // namespace
}  // namespace hizuke::test
