// SPDX-License-Identifier: MIT
// The window at the display's density, laid out as a scaled form: the design's places, sizes,
// font heights and row heights times the density over 96. Run in Wine prefixes of 96, 144 and
// 192 pixels per inch (HIZUKE_TEST_DPI names the prefix's), and moved between densities as
// Windows moves a window to a monitor of another density.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/win32/Win32Controls.h"
#include "platform/vcl/win32/Win32Scale.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

// As the platform rounds: half away from zero.
int Scaled(int designed, int dpi) { return MulDiv(designed, dpi, DesignedDpi); }

POINT CentreOf(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

int IconWidth(HWND image) {
  const auto icon = reinterpret_cast<HICON>(SendMessageA(image, STM_GETICON, 0, 0));
  ICONINFO parts{};
  if (icon == nullptr || !GetIconInfo(icon, &parts)) return 0;
  BITMAP mask{};
  GetObjectA(parts.hbmMask, sizeof mask, &mask);
  DeleteObject(parts.hbmMask);
  if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
  return mask.bmWidth;
}

void ExpectLaidOutAt(const TForm1& form, int dpi) {
  SCOPED_TRACE(dpi);
  RECT client{};
  GetClientRect(WindowOf(form), &client);
  EXPECT_EQ(client.right, Scaled(DesignedClientWidth, dpi));
  EXPECT_EQ(client.bottom, Scaled(DesignedClientHeight, dpi));
  const double factor = dpi / static_cast<double>(DesignedDpi);
  for (const ExpectedControl& expected : ExpectedControls) {
    SCOPED_TRACE(std::string(expected.Name));
    const HWND handle = HandleOf(*form.FindControl(expected.Name));
    // Each edge scaled, so that the design's edges that meet still meet; the sizes are the
    // design's times the factor within the rounding.
    const RECT place = PlaceOf(handle);
    EXPECT_EQ(place.left, Scaled(expected.Left, dpi));
    EXPECT_EQ(place.top, Scaled(expected.Top, dpi));
    EXPECT_EQ(place.right, Scaled(expected.Left + expected.Width, dpi));
    EXPECT_EQ(place.bottom, Scaled(expected.Top + expected.Height, dpi));
    EXPECT_NEAR(place.right - place.left, expected.Width * factor, 1.0);
    EXPECT_NEAR(place.bottom - place.top, expected.Height * factor, 1.0);
    if (expected.ClassName == "TImage") {
      EXPECT_EQ(IconWidth(handle), Scaled(32, dpi));
      continue;
    }
    const auto font = reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0));
    LOGFONTA design{};
    ASSERT_EQ(GetObjectA(font, sizeof design, &design), static_cast<int>(sizeof design));
    EXPECT_EQ(design.lfHeight, -Scaled(expected.FontHeight, dpi));
  }
  EXPECT_EQ(SendMessageA(HandleOf(*form.DirectoryListBox1), LB_GETITEMHEIGHT, 0, 0),
            Scaled(DirectoryRowHeight, dpi));
  EXPECT_EQ(SendMessageA(HandleOf(*form.FileListBox1), LB_GETITEMHEIGHT, 0, 0),
            Scaled(FileRowHeight, dpi));
}

TEST(ScaledWindowTest, TheDisplayHasTheDensityOfThePrefix) {
  const HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), TestDpi());
  ReleaseDC(nullptr, screen);
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  EXPECT_EQ(ScaleOf(WindowOf(*form)).Dpi, TestDpi());
}

TEST(ScaledWindowTest, LayoutIsTheDesignTimesTheDensityAndCentred) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  ExpectLaidOutAt(*form, TestDpi());
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const POINT centre = CentreOf(WindowOf(*form));
  EXPECT_NEAR(centre.x, (work.left + work.right) / 2, 1);
  EXPECT_NEAR(centre.y, (work.top + work.bottom) / 2, 1);
}

// The file list's rows, scaled from 13 pixels, still show every glyph whole.
TEST(ScaledWindowTest, RowsShowTheirGlyphsWholeAtTheDensity) {
  TempFolder folder;
  const std::string name = "2026-12-20 16;17_[" + InCodePage932(L"写真漢ぎ") + "]gjpqy.jpg";
  folder.WriteFile(name, "x");
  const auto form = ShowFormAt(folder.Path());
  const HWND files = HandleOf(*form->FileListBox1);
  const auto row = static_cast<int>(SendMessageA(files, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(name.c_str())));
  ASSERT_GE(row, 0);
  const int rowHeight = Scaled(FileRowHeight, TestDpi());
  const int unclipped = InkedLinesOfText(files, name, rowHeight, TestDpi());
  EXPECT_GT(unclipped, rowHeight / 2);
  EXPECT_EQ(InkedLinesOfDrawnRow(files, row, rowHeight), unclipped);
  EXPECT_GT(InkedLinesOfText(files, "_", rowHeight, TestDpi()), 0);
}

// The "_" of a last-write time shows in the rows of both lists at the common densities
// (100% to 250%), in a font within a pixel above and a quarter below the design's.
TEST(ScaledWindowTest, TheLastWriteMarkShowsInTheRowsAtEveryCommonDensity) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  for (const int dpi : {96, 120, 144, 168, 192, 216, 240}) {
    SCOPED_TRACE(dpi);
    RECT frame{};
    GetWindowRect(WindowOf(*form), &frame);
    SendMessageA(WindowOf(*form), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&frame));
    for (const auto& [list, designed] :
         {std::pair{HandleOf(*form->FileListBox1), FileRowHeight},
          std::pair{HandleOf(*form->DirectoryListBox1), DirectoryRowHeight}}) {
      const int rowHeight = Scaled(designed, dpi);
      const auto font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
      const HFONT rowFont = MakeRowFont(font, rowHeight, {dpi});
      LOGFONTW listFont{}, fitted{};
      GetObjectW(font, sizeof listFont, &listFont);
      GetObjectW(rowFont, sizeof fitted, &fitted);
      DeleteObject(rowFont);
      EXPECT_GE(-fitted.lfHeight * 4, -listFont.lfHeight * 3);
      EXPECT_LE(-fitted.lfHeight, -listFont.lfHeight + 1);
      EXPECT_GT(InkedLinesOfText(list, "_", rowHeight, dpi), 0) << "row height " << rowHeight;
    }
  }
}

// The "_" of a last-write time is drawn inside its row with a blank line of the design under
// it, so that it never touches the next row's text, at the common densities: the file list
// draws a row of "_" into a bitmap, and the lowest ink under the underscores is looked for.
// At 100% the 13-pixel row has no room for it with IPAGothic as Wine draws it, which has no
// "_" below 13 pixels: there the "_" is only seen inside the row (MS Gothic draws it at 12).
TEST(ScaledWindowTest, TheLastWriteMarkKeepsClearOfTheNextRow) {
  TempFolder folder;
  const std::string marks = "_____";
  folder.WriteFile(marks + ".jpg", "x");
  const auto form = ShowFormAt(folder.Path());
  const HWND files = HandleOf(*form->FileListBox1);
  for (const int dpi : {96, 120, 144, 168, 192}) {
    SCOPED_TRACE(dpi);
    RECT frame{};
    GetWindowRect(WindowOf(*form), &frame);
    SendMessageA(WindowOf(*form), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&frame));
    const int rowHeight = Scaled(FileRowHeight, dpi);
    // The underscores' columns: up to the end of their text in the row's font.
    const auto font = reinterpret_cast<HFONT>(SendMessageA(files, WM_GETFONT, 0, 0));
    const HFONT rowFont = MakeRowFont(font, rowHeight, {dpi});
    const SIZE extent = TextExtent(rowFont, marks);
    DeleteObject(rowFont);
    const std::vector<bool> ink = InkOfDrawnRow(files, 0, rowHeight, 0, Scaled(2, dpi) + extent.cx);
    const auto lowest = std::find(ink.rbegin(), ink.rend(), true);
    ASSERT_NE(lowest, ink.rend()) << "no \"_\" in the row";
    const int line = static_cast<int>(ink.rend() - lowest) - 1;
    EXPECT_GE(line, rowHeight / 2) << "the lowest ink is no underscore";
    const int clear = dpi == DesignedDpi ? 0 : Scaled(1, dpi);
    EXPECT_LE(line, rowHeight - 1 - clear) << "\"_\" on line " << line << " of " << rowHeight;
  }
}

TEST(ScaledWindowTest, ProgressBarIsAsHighAsAScrollBarAtTheDensity) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  const std::unique_ptr<TProgressBar> bar = TProgressBar::Create(*form);
  bar->SetAlign(TAlign::alBottom);
  const HWND handle = FindWindowExA(WindowOf(*form), nullptr, PROGRESS_CLASSA, nullptr);
  ASSERT_NE(handle, nullptr);
  const RECT place = PlaceOf(handle);
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.right, Scaled(DesignedClientWidth, TestDpi()));
  EXPECT_EQ(place.bottom, Scaled(DesignedClientHeight, TestDpi()));
  EXPECT_EQ(place.bottom - place.top, MetricAt(SM_CYVSCROLL, {TestDpi()}));
}

// Windows tells a window that has moved to a monitor of another density with WM_DPICHANGED;
// the window is laid out again at that density and keeps its centre.
TEST(ScaledWindowTest, MovingToAnotherDensityLaysTheWindowOutAgainAroundItsCentre) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  const HWND window = WindowOf(*form);
  const POINT centre = CentreOf(window);
  const int dpi = TestDpi();
  for (const int other : {dpi == 192 ? 96 : 192, 120, dpi}) {
    RECT suggested{};
    GetWindowRect(window, &suggested);
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
    ExpectLaidOutAt(*form, other);
    EXPECT_NEAR(CentreOf(window).x, centre.x, 1);
    EXPECT_NEAR(CentreOf(window).y, centre.y, 1);
  }
}

}  // namespace
}  // namespace hizuke::test
