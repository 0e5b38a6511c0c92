// SPDX-License-Identifier: MIT
#include "platform/vcl/win32/Win32Controls.h"

namespace hizuke {
namespace {

constexpr int GlyphSize = 16;
constexpr int GlyphGap = 4;

// A cross in dark red, drawn by hand: the caption glyphs of the frame controls come from a
// symbol font that not every system has.
void DrawCloseGlyph(HDC dc, int left, int top) {
  const HPEN pen = CreatePen(PS_SOLID, 3, RGB(128, 0, 0));
  const HGDIOBJ old = SelectObject(dc, pen);
  constexpr int inset = 3;
  MoveToEx(dc, left + inset, top + inset, nullptr);
  LineTo(dc, left + GlyphSize - inset, top + GlyphSize - inset);
  MoveToEx(dc, left + GlyphSize - inset, top + inset, nullptr);
  LineTo(dc, left + inset, top + GlyphSize - inset);
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

Win32Button::Win32Button(const Win32Place& place, TForm& owner, const TControlDesign& design)
    : TButton(owner, design.Name) {
  handle_ = MakeChild(place, "BUTTON", AnsiText(design.Caption), BS_PUSHBUTTON);
}

void Win32Button::Command(WORD code) {
  if (code == BN_CLICKED) Clicked();
}

// Drawn by the program, so that the caption has the close glyph beside it.
Win32BitBtn::Win32BitBtn(const Win32Place& place, TForm& owner, const TControlDesign& design)
    : TBitBtn(owner, design.Name) {
  handle_ = MakeChild(place, "BUTTON", AnsiText(design.Caption), BS_OWNERDRAW);
}

void Win32BitBtn::Command(WORD code) {
  if (code == BN_CLICKED) Clicked();
}

void Win32BitBtn::ShowKindGlyph(TBitBtnKind) { InvalidateRect(handle_, nullptr, TRUE); }

// The push button's frame, then the glyph and the caption side by side in its middle.
bool Win32BitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
  RECT frame = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  char caption[64] = {};
  GetWindowTextA(handle_, caption, sizeof caption);
  SelectObject(item.hDC, reinterpret_cast<HFONT>(SendMessageA(handle_, WM_GETFONT, 0, 0)));
  RECT text{0, 0, 0, 0};
  DrawTextA(item.hDC, caption, -1, &text, DT_CALCRECT | DT_SINGLELINE);
  const bool glyph = Kind() == TBitBtnKind::bkClose;
  const int width = text.right + (glyph ? GlyphSize + GlyphGap : 0);
  const int shift = pushed ? 1 : 0;
  int left = (frame.left + frame.right - width) / 2 + shift;
  const int middle = (frame.top + frame.bottom) / 2 + shift;
  if (glyph) {
    DrawCloseGlyph(item.hDC, left, middle - GlyphSize / 2);
    left += GlyphSize + GlyphGap;
  }
  RECT place{left, middle - text.bottom / 2, left + text.right, middle + text.bottom};
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(item.hDC, caption, -1, &place, DT_SINGLELINE | DT_LEFT | DT_TOP);
  if ((item.itemState & ODS_FOCUS) != 0) {
    RECT focus = frame;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(item.hDC, &focus);
  }
  return true;
}

Win32Image::Win32Image(const Win32Place& place, TForm& owner, const TControlDesign& design)
    : TImage(owner, design.Name) {
  handle_ = MakeChild(place, "STATIC", "", SS_ICON);
  if (!design.Picture.empty()) {
    const HANDLE icon =
        LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR);
    SendMessageA(handle_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  }
  // Setting the icon sizes the control to it; the design's size holds.
  SetWindowPos(handle_, nullptr, place.Bounds.Left, place.Bounds.Top, place.Bounds.Width,
               place.Bounds.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace hizuke
