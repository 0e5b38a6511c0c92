// SPDX-License-Identifier: MIT
#include "platform/vcl/win32/Win32Controls.h"

#include <uxtheme.h>
#include <vsstyle.h>

namespace hizuke {
namespace {

// The focus frame's inset and the picture's size, as designed.
constexpr int FocusInset = 4;
constexpr int PictureSize = 32;

// A cross in dark red, drawn by hand: the caption glyphs of the frame controls come from a
// symbol font that not every system has.
void DrawCloseGlyph(HDC dc, int left, int top, const Win32Scale& scale) {
  const HPEN pen = CreatePen(PS_SOLID, scale(3), RGB(128, 0, 0));
  const HGDIOBJ old = SelectObject(dc, pen);
  const int inset = scale(3);
  const int size = scale(GlyphSize);
  MoveToEx(dc, left + inset, top + inset, nullptr);
  LineTo(dc, left + size - inset, top + size - inset);
  MoveToEx(dc, left + size - inset, top + inset, nullptr);
  LineTo(dc, left + inset, top + size - inset);
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

Win32Button::Win32Button(const Win32Place& place, TForm& owner, const TControlDesign& design)
    : TButton(owner, design.Name) {
  MakeWindow(place, "BUTTON", AnsiText(design.Caption), BS_PUSHBUTTON);
}

void Win32Button::Command(WORD code) {
  if (code == BN_CLICKED) Clicked();
}

// The visual style's button face is used only where the common controls draw their buttons
// with it, so that this button looks like the others.
Win32BitBtn::Win32BitBtn(const Win32Place& place, TForm& owner, const TControlDesign& design)
    : TBitBtn(owner, design.Name) {
  MakeWindow(place, "BUTTON", AnsiText(design.Caption), BS_OWNERDRAW);
  if (GetWindowTheme(handle_) != nullptr) theme_ = OpenThemeData(handle_, L"BUTTON");
  SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  buttonProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HoverProc)));
}

Win32BitBtn::~Win32BitBtn() {
  if (theme_ != nullptr) CloseThemeData(theme_);
}

void Win32BitBtn::Command(WORD code) {
  if (code == BN_CLICKED) Clicked();
}

void Win32BitBtn::ShowKindGlyph(TBitBtnKind) { InvalidateRect(handle_, nullptr, TRUE); }

// A styled button lights up under the mouse; the owner of a drawn one has to follow it.
LRESULT CALLBACK Win32BitBtn::HoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32BitBtn*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_MOUSEMOVE && !self->hot_) {
    self->hot_ = true;
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window, 0};
    TrackMouseEvent(&leave);
    InvalidateRect(window, nullptr, FALSE);
  } else if (message == WM_MOUSELEAVE) {
    self->hot_ = false;
    InvalidateRect(window, nullptr, FALSE);
  } else if (message == WM_THEMECHANGED) {
    if (self->theme_ != nullptr) CloseThemeData(self->theme_);
    self->theme_ = nullptr;
    const LRESULT result = CallWindowProcA(self->buttonProc_, window, message, wParam, lParam);
    if (GetWindowTheme(window) != nullptr) self->theme_ = OpenThemeData(window, L"BUTTON");
    return result;
  }
  return CallWindowProcA(self->buttonProc_, window, message, wParam, lParam);
}

void Win32BitBtn::DrawFace(const DRAWITEMSTRUCT& item, bool pushed) const {
  RECT frame = item.rcItem;
  if (theme_ == nullptr) {
    DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    return;
  }
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const int state = pushed ? PBS_PRESSED : hot_ ? PBS_HOT : focused ? PBS_DEFAULTED : PBS_NORMAL;
  if (IsThemeBackgroundPartiallyTransparent(theme_, BP_PUSHBUTTON, state)) {
    DrawThemeParentBackground(handle_, item.hDC, &frame);
  }
  DrawThemeBackground(theme_, item.hDC, BP_PUSHBUTTON, state, &frame, nullptr);
}

// The button's face, then the glyph and the caption side by side in its middle.
bool Win32BitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
  const RECT& frame = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  DrawFace(item, pushed);
  char caption[64] = {};
  GetWindowTextA(handle_, caption, sizeof caption);
  SelectObject(item.hDC, reinterpret_cast<HFONT>(SendMessageA(handle_, WM_GETFONT, 0, 0)));
  RECT text{0, 0, 0, 0};
  DrawTextA(item.hDC, caption, -1, &text, DT_CALCRECT | DT_SINGLELINE);
  const bool glyph = Kind() == TBitBtnKind::bkClose;
  const int glyphSize = scale_(GlyphSize);
  const int width = text.right + (glyph ? glyphSize + scale_(GlyphGap) : 0);
  // A classic button's face moves in when pushed; a styled one changes its shading instead.
  const int shift = pushed && theme_ == nullptr ? scale_(1) : 0;
  int left = (frame.left + frame.right - width) / 2 + shift;
  const int middle = (frame.top + frame.bottom) / 2 + shift;
  if (glyph) {
    DrawCloseGlyph(item.hDC, left, middle - glyphSize / 2, scale_);
    left += glyphSize + scale_(GlyphGap);
  }
  RECT place{left, middle - text.bottom / 2, left + text.right, middle + text.bottom};
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(item.hDC, caption, -1, &place, DT_SINGLELINE | DT_LEFT | DT_TOP);
  if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
    RECT focus = frame;
    InflateRect(&focus, -scale_(FocusInset), -scale_(FocusInset));
    DrawFocusRect(item.hDC, &focus);
  }
  return true;
}

Win32Image::Win32Image(const Win32Place& place, TForm& owner, const TControlDesign& design)
    : TImage(owner, design.Name), hasPicture_(!design.Picture.empty()) {
  MakeWindow(place, "STATIC", "", SS_ICON);
  ShowIcon();
  Win32Control::Rescale(place);
}

Win32Image::~Win32Image() {
  if (icon_ != nullptr) DestroyIcon(icon_);
}

// The icon of the picture's size at this scale, which the icon resource has for the common
// scales; setting it sizes the control to it, so the design's size is set again after it.
void Win32Image::Rescale(const Win32Place& place) {
  scale_ = place.Scale;
  ShowIcon();
  Win32Control::Rescale(place);
}

void Win32Image::ShowIcon() {
  if (!hasPicture_) return;
  const int size = scale_(PictureSize);
  const auto icon = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  SendMessageA(handle_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  if (icon_ != nullptr) DestroyIcon(icon_);
  icon_ = icon;
}

}  // namespace hizuke
