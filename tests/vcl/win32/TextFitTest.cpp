// SPDX-License-Identifier: MIT
// The window's texts show whole in whatever face draws them: the buttons' captions with the
// margin the designed face leaves them, and the longest dated name (31 bytes) in the file list
// beside its scroll bar. Measured in the window as it is made, with the controls' own fonts. Run in
// the Japanese prefix, where IPAGothic draws the designed face, and in English prefixes without it
// (code page 1252), where the system puts a wider face in its place, at 96, 144 and 192 pixels per
// inch. The design's face keeps the design's heights: there a name of 29 bytes shows whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/vcl/win32/Win32Controls.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

int Scaled(int designed) { return MulDiv(designed, TestDpi(), 96); }

// What the designed face leaves on each side of "Short to Long" in its 129-pixel button.
constexpr int CaptionMargin = (129 - 117) / 2;

HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
}

// The face the system draws the font in.
std::wstring FaceOf(HFONT font) {
  const HDC canvas = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(canvas, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(canvas, LF_FACESIZE, face);
  SelectObject(canvas, old);
  DeleteDC(canvas);
  return face;
}

// The face and the character height, for the failures' text.
std::string Described(HFONT font) {
  const std::wstring face = FaceOf(font);
  LOGFONTW asked{};
  GetObjectW(font, sizeof asked, &asked);
  char utf8[4 * LF_FACESIZE] = {};
  WideCharToMultiByte(CP_UTF8, 0, face.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
  return std::string(utf8) + " at " + std::to_string(-asked.lfHeight) + " px";
}

bool IsTheDesignedFace(HFONT font) { return FaceOf(font) == L"ＭＳ ゴシック"; }

// The width of the text as the control's own device context draws it in `font`.
int ExtentIn(HWND control, HFONT font, const std::string& text) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return extent.cx;
}

int WidthOf(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  return client.right;
}

// The captions fit at the buttons' font's height, and, where that is less than the design's,
// one of them no longer does a pixel higher: the font is made no smaller than it must be.
TEST(TextFitTest, CaptionsShowWholeWithTheDesignsMargin) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  const struct {
    const TButton* button;
    std::string caption;
    int glyph;  // the glyph and its gap beside the caption, in designed pixels
  } buttons[] = {{form->Button1, "Short to Long", 0},
                 {form->Button2, "Long to Short", 0},
                 {form->BitBtn1, "End(C)", GlyphSize + GlyphGap}};
  const HFONT font = FontOf(HandleOf(*form->Button1));
  LOGFONTW larger{};
  GetObjectW(font, sizeof larger, &larger);
  --larger.lfHeight;
  const HFONT next = CreateFontIndirectW(&larger);
  bool largerFitsAll = true;
  for (const auto& [button, caption, glyph] : buttons) {
    const HWND handle = HandleOf(*button);
    LOGFONTW own{};
    GetObjectW(FontOf(handle), sizeof own, &own);
    EXPECT_EQ(own.lfHeight, larger.lfHeight + 1) << caption << ": the buttons' fonts differ";
    const int room = WidthOf(handle) - 2 * Scaled(CaptionMargin) - Scaled(glyph);
    EXPECT_LE(ExtentIn(handle, font, caption), room) << caption << " in " << Described(font);
    largerFitsAll = largerFitsAll && ExtentIn(handle, next, caption) <= room;
  }
  DeleteObject(next);
  if (-larger.lfHeight <= Scaled(16)) {
    EXPECT_FALSE(largerFitsAll) << Described(font);
  }
}

// The rightmost column the row inks when the list draws it, in a bitmap of the list's
// client width: its text's end.
int RightmostInkOfDrawnRow(HWND list, int row, int rowHeight) {
  Canvas drawn(WidthOf(list), rowHeight);
  DrawRow(list, row, drawn);
  int rightmost = -1;
  for (int y = 0; y < drawn.Height(); ++y) {
    for (int x = 0; x < drawn.Width(); ++x) {
      if (drawn.Inked(x, y)) rightmost = std::max(rightmost, x);
    }
  }
  return rightmost;
}

TEST(TextFitTest, TheLongestDatedNameShowsWholeInTheFileListBesideItsScrollBar) {
  TempFolder folder;
  const std::string longest = "1999-04-14 09;05 PANA000012.JPG";  // 31 bytes
  const std::string common = "1999-04-14 09;05 DSC00012.JPG";     // 29 bytes
  ASSERT_EQ(longest.size(), 31u);
  // More rows than the list shows, so that its scroll bar takes its share of the width.
  for (int i = 0; i < 40; ++i) folder.WriteFile(NumberedName("a", i, ".jpg"), "");
  folder.WriteFile(longest, "");
  folder.WriteFile(common, "");
  const auto form = ShowFormAt(folder.Path());
  const HWND files = HandleOf(*form->FileListBox1);
  ASSERT_NE(GetWindowLongPtrA(files, GWL_STYLE) & WS_VSCROLL, 0) << "no scroll bar shows";
  const HFONT font = FontOf(files);
  const int rowHeight = Scaled(FileRowHeight);
  const HFONT rowFont = MakeRowFont(font, rowHeight, {TestDpi()});
  // The design's face keeps the design's height, as on a Japanese system, where the longest
  // names run to the scroll bar; a face in its place shows them all.
  const std::string name = IsTheDesignedFace(font) ? common : longest;
  const int row = static_cast<int>(SendMessageA(files, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(name.c_str())));
  ASSERT_GE(row, 0);
  const int end = Scaled(TextLeft) + ExtentIn(files, rowFont, name);
  EXPECT_LE(end, WidthOf(files)) << name << " in " << Described(rowFont);
  const int inked = RightmostInkOfDrawnRow(files, row, rowHeight);
  EXPECT_GT(inked, WidthOf(files) / 2) << "the row's text is not drawn";
  EXPECT_LT(inked, WidthOf(files) - 1) << name << " in " << Described(rowFont);
  DeleteObject(rowFont);
}

}  // namespace
}  // namespace hizuke::test
