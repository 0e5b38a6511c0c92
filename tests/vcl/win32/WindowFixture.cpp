// SPDX-License-Identifier: MIT
#include "tests/vcl/win32/WindowFixture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Controls.h"
#include "platform/vcl/win32/Win32Form.h"

namespace hizuke::test {
namespace {

// The application object the forms live under, as in the program.
struct ApplicationForTests {
  // The member is built before this body runs, so the TApplication exists when Initialize is
  // called.
  ApplicationForTests() { Application->Initialize(nullptr); }
  TApplication application;
} applicationForTests;

// SetTimer's callback gets no pointer of ours, so the answerer and its timer meet in these two
// variables: only one BoxAnswerer may be alive at a time.
BoxSeen seen;
UINT_PTR timer = 0;

void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) {
  const HWND box = FindWindowA("#32770", nullptr);
  if (box == nullptr || seen.Seen) return;
  // FindWindowA searches the whole desktop, where another program's dialog has the same class;
  // only a box of this thread is answered.
  if (GetWindowThreadProcessId(box, nullptr) != GetCurrentThreadId()) return;
  seen.Seen = true;
  seen.Title = TextOf(box);
  // The box's text is the static control that is not its icon.
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char kind[32] = {};
    GetClassNameA(child, kind, sizeof kind);
    const std::string text = TextOf(child);
    if (lstrcmpiA(kind, "Static") == 0 && !text.empty()) seen.Text = text;
  }
  seen.HasOk = GetDlgItem(box, IDOK) != nullptr;
  seen.HasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
  // Return, as the user presses it: on the box's focused button.
  const HWND focus = GetFocus() != nullptr ? GetFocus() : box;
  // Posted, not sent: the box's own loop must take the key for it to act as a dialog key. In the
  // release, bits 30 and 31 say the key was down and is now up.
  PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(focus, WM_KEYUP, VK_RETURN, 1 | (3u << 30));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info{};
  // The negative height puts the top line first in memory, and 32-bit lines need no padding, so
  // pixel (x, y) is at y * width + x.
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  old_ = SelectObject(dc_, bitmap_);
  PatBlt(dc_, 0, 0, width, height, WHITENESS);
}

Canvas::~Canvas() {
  // A bitmap should not be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

bool Canvas::Inked(int x, int y) const {
  // GDI may still hold drawing calls in its batch; they must reach the bitmap before its memory is
  // read.
  GdiFlush();
  // Looks at the blue byte alone: white's 255 is no ink, black's 0 is. The caller keeps x and y
  // inside the bitmap.
  return (static_cast<const DWORD*>(bits_)[y * width_ + x] & 0xFF) < 208;
}

bool Canvas::LineInked(int y, int left, int right) const {
  for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
    if (Inked(x, y)) return true;
  }
  return false;
}

int Canvas::InkedLines() const {
  int lines = 0;
  for (int y = 0; y < height_; ++y) lines += LineInked(y) ? 1 : 0;
  return lines;
}

void DrawRow(HWND list, int row, const Canvas& drawn) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
  item.itemID = static_cast<UINT>(row);
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = list;
  item.hDC = drawn.Dc();
  item.rcItem = {0, 0, drawn.Width(), drawn.Height()};
  item.itemData = static_cast<ULONG_PTR>(SendMessageA(list, LB_GETITEMDATA, row, 0));
  // The parent gets the same request an owner-drawn list would bring it, but with the canvas to
  // paint on.
  SendMessageA(GetParent(list), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

std::vector<bool> InkOfDrawnRow(HWND list, int row, int rowHeight, int left, int right) {
  RECT client{};
  GetClientRect(list, &client);
  Canvas drawn(client.right, rowHeight);
  DrawRow(list, row, drawn);
  std::vector<bool> lines;
  for (int y = 0; y < rowHeight; ++y) lines.push_back(drawn.LineInked(y, left, right));
  return lines;
}

int InkedLinesOfDrawnRow(HWND list, int row, int rowHeight) {
  const std::vector<bool> lines = InkOfDrawnRow(list, row, rowHeight);
  return static_cast<int>(std::count(lines.begin(), lines.end(), true));
}

int InkedLinesOfText(HWND list, const std::string& text, int rowHeight, int dpi) {
  RECT client{};
  GetClientRect(list, &client);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
  const HFONT rowFont = MakeRowFont(font, rowHeight, {dpi});
  Canvas free(client.right, 4 * rowHeight);
  SelectObject(free.Dc(), rowFont);
  SetBkMode(free.Dc(), TRANSPARENT);
  TextOutA(free.Dc(), 2, rowHeight, text.data(), static_cast<int>(text.size()));
  const int lines = free.InkedLines();
  // A font still selected must not be deleted; a stock font takes its place.
  SelectObject(free.Dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(rowFont);
  return lines;
}

int TestDpi() {
  const char* dpi = std::getenv("HIZUKE_TEST_DPI");
  return dpi != nullptr ? std::atoi(dpi) : 96;
}

std::unique_ptr<TForm1> ShowFormAt(const std::string& folder) {
  auto form = std::make_unique<TForm1>();
  form->DirectoryListBox1->SetDirectory(folder);
  form->Show();
  return form;
}

HWND HandleOf(const TControl& control) { return Win32HandleOf(control); }
HWND WindowOf(const TForm& form) { return Win32WindowOf(form); }

RECT PlaceOf(HWND child) {
  RECT place{};
  GetWindowRect(child, &place);
  // The two points are the rectangle's corners, turned from screen to parent coordinates in one
  // call.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::string TextOf(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  // GetWindowTextLengthA may give more than the text's real length, so the count actually copied
  // decides.
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::vector<std::string> RowsOf(HWND list) {
  std::vector<std::string> rows;
  const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, row, 0)) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
    rows.push_back(text);
  }
  return rows;
}

BoxAnswerer::BoxAnswerer() {
  seen = {};
  // Without a window the timer's messages go to this thread's queue, where the message loop that
  // is running, the box's too, dispatches them.
  timer = SetTimer(nullptr, 0, 20, &LookForBox);
}

BoxAnswerer::~BoxAnswerer() { KillTimer(nullptr, timer); }

const BoxSeen& BoxAnswerer::Seen() const { return seen; }

}  // namespace hizuke::test
