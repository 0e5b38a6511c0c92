// SPDX-License-Identifier: MIT
// hizuke.exe itself, started as a user starts it in a folder and driven from outside through
// its window's messages: the caption, both buttons, the error box, Return and Alt+C.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <thread>

#include "hizuke/Config.h"
#include "platform/runtime/Messages.h"
#include "platform/vcl/win32/Win32Form.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ExeDriver.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

// The designed controls' identifiers follow the layout file's order.
constexpr int Button1Id = FirstControlId + 3;
constexpr int Button2Id = FirstControlId + 4;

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

  PostMessageA(window, WM_SYSKEYDOWN, 'C', 1 | (1 << 29));
  PostMessageA(window, WM_SYSCHAR, 'c', 1 | (1 << 29));
  PostMessageA(window, WM_SYSKEYUP, 'C', 1 | (1 << 29) | (3u << 30));
  EXPECT_EQ(hizuke.Ended(), 0u);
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
