// SPDX-License-Identifier: MIT
#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Controls.h"

namespace hizuke {
namespace {

constexpr DWORD ListStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                            LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
// The closed drive box is its selection field and a 3-pixel frame above and below it.
constexpr int ComboFrame = 6;
constexpr int ComboDropDownHeight = 200;
constexpr int TextLeft = 2;
constexpr int GlyphWidth = 14;
// A row's item data: its level, and its glyph above the level's bits.
constexpr int GlyphShift = 16;

LPARAM RowData(const TListRow& row) {
  return row.Level | (static_cast<int>(row.Glyph) << GlyphShift);
}

// A folder drawn by hand in the classic colours: a yellow body with a tab, lighter when open.
void DrawFolderGlyph(HDC dc, int left, const RECT& row, TRowGlyph glyph) {
  if (glyph == TRowGlyph::None) return;
  const int middle = (row.top + row.bottom) / 2;
  const COLORREF body = glyph == TRowGlyph::OpenFolder ? RGB(255, 255, 0) : RGB(128, 128, 0);
  const HBRUSH fill = CreateSolidBrush(body);
  const HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  const HGDIOBJ oldBrush = SelectObject(dc, fill);
  const HGDIOBJ oldPen = SelectObject(dc, outline);
  Rectangle(dc, left, middle - 5, left + 5, middle - 2);
  Rectangle(dc, left, middle - 3, left + 12, middle + 5);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(outline);
  DeleteObject(fill);
}

WNDPROC listBoxProc = nullptr;

int TextHeight(HFONT font) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return metrics.tmHeight;
}

std::string ItemText(HWND list, int row) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == LB_ERR) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

// The glyphs are drawn once into a bitmap and looked at: some faces ink "_" below the cell
// their metrics promise.
InkLines TallestGlyphs(HFONT font) {
  const std::string glyphs = "_gjpqy|[" + AnsiText("写漢ぎ");
  const int cell = TextHeight(font);
  const HDC screen = GetDC(nullptr);
  const HDC canvas = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ oldFont = SelectObject(canvas, font);
  SIZE extent{};
  GetTextExtentPoint32A(canvas, glyphs.data(), static_cast<int>(glyphs.size()), &extent);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, extent.cx + 8, -3 * cell, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(canvas, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ oldBitmap = SelectObject(canvas, bitmap);
  PatBlt(canvas, 0, 0, extent.cx + 8, 3 * cell, WHITENESS);
  SetBkMode(canvas, TRANSPARENT);
  SetTextColor(canvas, RGB(0, 0, 0));
  TextOutA(canvas, 4, cell, glyphs.data(), static_cast<int>(glyphs.size()));
  GdiFlush();
  InkLines lines{cell, -cell};
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (int y = 0; y < 3 * cell; ++y) {
    for (int x = 0; x < extent.cx + 8; ++x) {
      if ((pixels[y * (extent.cx + 8) + x] & 0xFF) >= 208) continue;
      lines.Top = std::min(lines.Top, y - cell);
      lines.Bottom = std::max(lines.Bottom, y - cell);
    }
  }
  SelectObject(canvas, oldBitmap);
  SelectObject(canvas, oldFont);
  DeleteObject(bitmap);
  DeleteDC(canvas);
  if (lines.Bottom < lines.Top) lines = {0, cell - 1};
  return lines;
}

HFONT MakeRowFont(HFONT font, int rowHeight) {
  LOGFONTA design{};
  GetObjectA(font, sizeof design, &design);
  for (;;) {
    const HFONT fitted = CreateFontIndirectA(&design);
    if (TallestGlyphs(fitted).Height() <= rowHeight || design.lfHeight >= -1) return fitted;
    DeleteObject(fitted);
    ++design.lfHeight;  // the height is negative: a smaller character height
  }
}

Win32RowList::Win32RowList(const Win32Place& place, HFONT font)
    : font_(font), rowFont_(MakeRowFont(font, rowHeight_)), rowInk_(TallestGlyphs(rowFont_)) {
  handle_ = MakeChild(place, "LISTBOX", "", ListStyle);
}

Win32RowList::~Win32RowList() { DeleteObject(rowFont_); }

void Win32RowList::SetRowHeight(int height) {
  rowHeight_ = height;
  const HFONT fitted = MakeRowFont(font_, height);
  DeleteObject(rowFont_);
  rowFont_ = fitted;
  rowInk_ = TallestGlyphs(rowFont_);
  SendMessageA(handle_, LB_SETITEMHEIGHT, 0, height);
  InvalidateRect(handle_, nullptr, TRUE);
}

int Win32RowList::HighlightedRow() const {
  return static_cast<int>(SendMessageA(handle_, LB_GETCURSEL, 0, 0));
}

void Win32RowList::FillRows(const std::vector<TListRow>& rows, int current) {
  SendMessageA(handle_, WM_SETREDRAW, FALSE, 0);
  SendMessageA(handle_, LB_RESETCONTENT, 0, 0);
  for (const TListRow& row : rows) {
    const LRESULT at =
        SendMessageA(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.Name.c_str()));
    SendMessageA(handle_, LB_SETITEMDATA, static_cast<WPARAM>(at), RowData(row));
  }
  SendMessageA(handle_, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  SendMessageA(handle_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(handle_, nullptr, TRUE);
}

// The text sits in the middle of the row in a font whose glyphs fit the row, so neither the
// top of the tallest characters nor the bottom of "_" is cut off.
bool Win32RowList::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return true;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const std::string text = ItemText(handle_, static_cast<int>(item.itemID));
  const auto level = static_cast<int>(item.itemData & ((1u << GlyphShift) - 1));
  const auto glyph = static_cast<TRowGlyph>(item.itemData >> GlyphShift);
  int left = item.rcItem.left + TextLeft + level * RowIndentPixels;
  if (glyph != TRowGlyph::None) {
    DrawFolderGlyph(item.hDC, left, item.rcItem, glyph);
    left += GlyphWidth + TextLeft;
  }
  const HGDIOBJ old = SelectObject(item.hDC, rowFont_);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const int height = item.rcItem.bottom - item.rcItem.top;
  TextOutA(item.hDC, left, item.rcItem.top - rowInk_.Top + (height - rowInk_.Height()) / 2,
           text.data(), static_cast<int>(text.size()));
  SelectObject(item.hDC, old);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
  return true;
}

Win32DirectoryListBox::Win32DirectoryListBox(const Win32Place& place, TForm& owner,
                                             const TControlDesign& design)
    : TDirectoryListBox(owner, design.Name), Win32RowList(place, place.Font) {
  SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  listBoxProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeyProc)));
}

void Win32DirectoryListBox::Command(WORD code) {
  if (code == LBN_DBLCLK) CallHandler([this] { OpenRow(HighlightedRow()); });
}

void Win32DirectoryListBox::ShowRows(const std::vector<TListRow>& rows, int current) {
  FillRows(rows, current);
}

// Enter opens the highlighted folder, as a double click does; the list asks for the key so
// that the window's keyboard handling does not take it.
LRESULT CALLBACK Win32DirectoryListBox::KeyProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  auto* self = reinterpret_cast<Win32DirectoryListBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self != nullptr && wParam == VK_RETURN) {
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN) {
      CallHandler([self] { self->OpenRow(self->HighlightedRow()); });
      return 0;
    }
    if (message == WM_CHAR) return 0;
  }
  return CallWindowProcA(listBoxProc, window, message, wParam, lParam);
}

Win32FileListBox::Win32FileListBox(const Win32Place& place, TForm& owner,
                                   const TControlDesign& design)
    : TFileListBox(owner, design.Name), Win32RowList(place, place.Font) {}

void Win32FileListBox::ShowRows(const std::vector<TListRow>& rows, int current) {
  FillRows(rows, current);
}

Win32DriveComboBox::Win32DriveComboBox(const Win32Place& place, TForm& owner,
                                       const TControlDesign& design)
    : TDriveComboBox(owner, design.Name) {
  Win32Place dropped = place;
  dropped.Bounds.Height += ComboDropDownHeight;
  handle_ = MakeChild(dropped, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL);
  SendMessageA(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
               place.Bounds.Height - ComboFrame);
}

void Win32DriveComboBox::Command(WORD code) {
  if (code != CBN_SELCHANGE) return;
  const int row = static_cast<int>(SendMessageA(handle_, CB_GETCURSEL, 0, 0));
  CallHandler([this, row] { ChooseDrive(row); });
}

void Win32DriveComboBox::ShowDrives(const std::vector<std::string>& texts) {
  SendMessageA(handle_, CB_RESETCONTENT, 0, 0);
  for (const std::string& text : texts) {
    SendMessageA(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void Win32DriveComboBox::ShowChosen(int row) {
  SendMessageA(handle_, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

}  // namespace hizuke
