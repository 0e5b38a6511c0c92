// SPDX-License-Identifier: MIT
#include <algorithm>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Controls.h"

namespace hizuke {
namespace {

constexpr DWORD ListStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                            LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
// Drawn by the program, as the lists are: a drawn box takes a selection field of any height,
// where the common controls' own would not be made lower than its font.
constexpr DWORD ComboStyle = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL;
constexpr int ComboDropDownHeight = 200;
constexpr int GlyphWidth = 14;
// A row's item data: its level, and its glyph above the level's bits.
constexpr int GlyphShift = 16;

LPARAM RowData(const TListRow& row) {
  return row.Level | (static_cast<int>(row.Glyph) << GlyphShift);
}

// A folder drawn by hand in the classic colours: a yellow body with a tab, lighter when open.
void DrawFolderGlyph(HDC dc, int left, const RECT& row, TRowGlyph glyph, const Win32Scale& scale) {
  if (glyph == TRowGlyph::None) return;
  const int middle = (row.top + row.bottom) / 2;
  const COLORREF body = glyph == TRowGlyph::OpenFolder ? RGB(255, 255, 0) : RGB(128, 128, 0);
  const HBRUSH fill = CreateSolidBrush(body);
  const HPEN outline = CreatePen(PS_SOLID, scale(1), RGB(0, 0, 0));
  const HGDIOBJ oldBrush = SelectObject(dc, fill);
  const HGDIOBJ oldPen = SelectObject(dc, outline);
  Rectangle(dc, left, middle - scale(5), left + scale(5), middle - scale(2));
  Rectangle(dc, left, middle - scale(3), left + scale(12), middle + scale(5));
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

// A row's text; the list box's messages, or the combo box's.
std::string ItemText(HWND list, int row, UINT lengthMessage = LB_GETTEXTLEN,
                     UINT textMessage = LB_GETTEXT) {
  const LRESULT length = SendMessageA(list, lengthMessage, static_cast<WPARAM>(row), 0);
  if (length < 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(list, textMessage, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The lines the text inks, drawn at a height of the cell's top; none when Bottom < Top.
InkLines InkOf(HFONT font, const std::string& text) {
  const int cell = TextHeight(font);
  const HDC screen = GetDC(nullptr);
  const HDC canvas = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ oldFont = SelectObject(canvas, font);
  SIZE extent{};
  GetTextExtentPoint32A(canvas, text.data(), static_cast<int>(text.size()), &extent);
  const int width = extent.cx + 8;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -3 * cell, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(canvas, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ oldBitmap = SelectObject(canvas, bitmap);
  PatBlt(canvas, 0, 0, width, 3 * cell, WHITENESS);
  SetBkMode(canvas, TRANSPARENT);
  SetTextColor(canvas, RGB(0, 0, 0));
  TextOutA(canvas, 4, cell, text.data(), static_cast<int>(text.size()));
  GdiFlush();
  InkLines lines{cell, -cell};
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (int y = 0; y < 3 * cell; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[y * width + x] & 0xFF) >= 208) continue;
      lines.Top = std::min(lines.Top, y - cell);
      lines.Bottom = std::max(lines.Bottom, y - cell);
    }
  }
  SelectObject(canvas, oldBitmap);
  SelectObject(canvas, oldFont);
  DeleteObject(bitmap);
  DeleteDC(canvas);
  return lines;
}

HFONT WithHeight(LOGFONTW font, LONG height) {
  font.lfHeight = height;
  return CreateFontIndirectW(&font);
}

}  // namespace

// The glyphs are drawn once into a bitmap and looked at: some faces ink "_" below the cell
// their metrics promise.
InkLines TallestGlyphs(HFONT font) {
  InkLines lines = InkOf(font, "_gjpqy|[" + AnsiText("写漢ぎ"));
  if (!lines.Inked()) lines = {0, TextHeight(font) - 1};
  return lines;
}

namespace {

// The largest character height up to the list's own whose tallest glyphs fit `room` and
// whose "_", the mark of a last-write time, shows: some faces lose its thin stroke at some
// sizes (IPAGothic at 16 to 20 pixels, as Wine draws it), and then the nearest height that
// draws it is taken: one pixel more where there is room for it, else a smaller one, down to
// three quarters. Nothing when none of them draws it.
HFONT LargestShowingTheMark(const LOGFONTW& design, int room) {
  const auto fits = [&](int size) {
    const HFONT candidate = WithHeight(design, -size);
    const bool fit = TallestGlyphs(candidate).Height() <= room;
    DeleteObject(candidate);
    return fit;
  };
  int largest = -design.lfHeight;
  while (largest > 1 && !fits(largest)) --largest;
  std::vector<int> nearest = {largest};
  if (fits(largest + 1)) nearest.push_back(largest + 1);
  for (int size = largest - 1; size > 1 && size * 4 >= largest * 3; --size) nearest.push_back(size);
  for (const int size : nearest) {
    const HFONT candidate = WithHeight(design, -size);
    if (InkOf(candidate, "_").Inked()) return candidate;
    DeleteObject(candidate);
  }
  return nullptr;
}

}  // namespace

// The row's glyphs fit above a blank line of the design where a size that shows "_" allows:
// the "_", the lowest ink, would otherwise lie on the row's last line, flush with the next
// row's text, and read as a bar over it. Where no size does (IPAGothic, as Wine draws it,
// has no "_" below 13 pixels, so a 13-pixel row cannot keep a line clear under it), the whole
// row is the room, and "_" is at least seen.
HFONT MakeRowFont(HFONT font, int rowHeight, const Win32Scale& scale) {
  LOGFONTW design{};
  GetObjectW(font, sizeof design, &design);
  if (design.lfHeight >= 0) return CreateFontIndirectW(&design);  // not a character height
  for (const int room : {rowHeight - BlankUnderRowText(scale), rowHeight}) {
    if (const HFONT chosen = LargestShowingTheMark(design, room)) return chosen;
  }
  int largest = -design.lfHeight;
  while (largest > 1) {
    const HFONT candidate = WithHeight(design, -largest);
    if (TallestGlyphs(candidate).Height() <= rowHeight) return candidate;
    DeleteObject(candidate);
    --largest;
  }
  return WithHeight(design, -1);
}

Win32RowText::~Win32RowText() {
  if (font_ != nullptr) DeleteObject(font_);
}

void Win32RowText::Fit(HFONT font, int rowHeight, const Win32Scale& scale) {
  const HFONT fitted = MakeRowFont(font, rowHeight, scale);
  if (font_ != nullptr) DeleteObject(font_);
  font_ = fitted;
  ink_ = TallestGlyphs(font_);
  blank_ = BlankUnderRowText(scale);
}

void Win32RowText::Fill(const DRAWITEMSTRUCT& item) const {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
}

// The text sits in the middle of what the row leaves above its blank bottom line, in a font
// whose glyphs fit there, so neither the top of the tallest characters nor the bottom of "_"
// is cut off, and "_" keeps clear of the next row.
void Win32RowText::Write(const DRAWITEMSTRUCT& item, const std::string& text, int left) const {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const HGDIOBJ old = SelectObject(item.hDC, font_);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const int room =
      std::max(static_cast<int>(item.rcItem.bottom - item.rcItem.top) - blank_, ink_.Height());
  TextOutA(item.hDC, left, item.rcItem.top - ink_.Top + (room - ink_.Height()) / 2, text.data(),
           static_cast<int>(text.size()));
  SelectObject(item.hDC, old);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

Win32RowList::Win32RowList(const Win32Place& place) : font_(place.Font) {
  MakeWindow(place, "LISTBOX", "", ListStyle);
  ShowRowHeight();
}

void Win32RowList::SetRowHeight(int height) {
  rowHeight_ = height;
  ShowRowHeight();
}

void Win32RowList::Rescale(const Win32Place& place) {
  Win32Control::Rescale(place);
  font_ = place.Font;
  ShowRowHeight();
}

void Win32RowList::ShowRowHeight() {
  const int height = scale_(rowHeight_);
  rowText_.Fit(font_, height, scale_);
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

bool Win32RowList::MeasureItem(MEASUREITEMSTRUCT& item) const {
  item.itemHeight = static_cast<UINT>(scale_(rowHeight_));
  return true;
}

bool Win32RowList::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return true;
  rowText_.Fill(item);
  const auto level = static_cast<int>(item.itemData & ((1u << GlyphShift) - 1));
  const auto glyph = static_cast<TRowGlyph>(item.itemData >> GlyphShift);
  int left = item.rcItem.left + scale_(TextLeft) + level * scale_(RowIndentPixels);
  if (glyph != TRowGlyph::None) {
    DrawFolderGlyph(item.hDC, left, item.rcItem, glyph, scale_);
    left += scale_(GlyphWidth + TextLeft);
  }
  rowText_.Write(item, ItemText(handle_, static_cast<int>(item.itemID)), left);
  return true;
}

Win32DirectoryListBox::Win32DirectoryListBox(const Win32Place& place, TForm& owner,
                                             const TControlDesign& design)
    : TDirectoryListBox(owner, design.Name), Win32RowList(place) {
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
    : TFileListBox(owner, design.Name), Win32RowList(place) {}

void Win32FileListBox::ShowRows(const std::vector<TListRow>& rows, int current) {
  FillRows(rows, current);
}

Win32DriveComboBox::Win32DriveComboBox(const Win32Place& place, TForm& owner,
                                       const TControlDesign& design)
    : TDriveComboBox(owner, design.Name) {
  Win32Place dropped = place;
  dropped.Bounds.Height += ComboDropDownHeight;
  MakeWindow(dropped, "COMBOBOX", "", ComboStyle);
  const RECT edges = place.Scale.Edges(place.Bounds);
  FitClosedHeight(edges.bottom - edges.top);
}

// The window's height is the dropped-down list's; the closed box is as high as the design.
void Win32DriveComboBox::Rescale(const Win32Place& place) {
  Win32Place dropped = place;
  dropped.Bounds.Height += ComboDropDownHeight;
  Win32Control::Rescale(dropped);
  const RECT edges = place.Scale.Edges(place.Bounds);
  FitClosedHeight(edges.bottom - edges.top);
}

// The selection field takes what the frame leaves of the designed height, and the rows of
// the list that drops down are as high as the field. The frame is measured: it differs with
// the visual style, and the height the control reports for its field is not always the
// height it was given.
void Win32DriveComboBox::FitClosedHeight(int height) {
  SendMessageA(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
  RECT closed{};
  GetWindowRect(handle_, &closed);
  rowHeight_ = height - (closed.bottom - closed.top - height);
  SendMessageA(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), rowHeight_);
  SendMessageA(handle_, CB_SETITEMHEIGHT, 0, rowHeight_);
  rowText_.Fit(reinterpret_cast<HFONT>(SendMessageA(handle_, WM_GETFONT, 0, 0)), rowHeight_,
               scale_);
  InvalidateRect(handle_, nullptr, TRUE);
}

bool Win32DriveComboBox::MeasureItem(MEASUREITEMSTRUCT& item) const {
  if (rowHeight_ <= 0) return false;
  item.itemHeight = static_cast<UINT>(rowHeight_);
  return true;
}

bool Win32DriveComboBox::DrawItem(const DRAWITEMSTRUCT& item) {
  rowText_.Fill(item);
  if (item.itemID == static_cast<UINT>(-1)) return true;
  const int row = static_cast<int>(item.itemID);
  rowText_.Write(item, ItemText(handle_, row, CB_GETLBTEXTLEN, CB_GETLBTEXT),
                 item.rcItem.left + scale_(TextLeft));
  return true;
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
