// SPDX-License-Identifier: MIT
#include "tests/windows/WindowFixture.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Form.h"

namespace hizuke::test {
namespace {

// The application object the forms live under, as in the program.
struct ApplicationForTests {
  // Members are constructed before this body runs, so the TApplication below already exists when
  // Initialize is called.
  ApplicationForTests() { Application->Initialize(nullptr); }
  TApplication application;
} applicationForTests;

BoxSeen seen;
UINT_PTR timer = 0;

// The thread timer has no window, so its ticks are dispatched by whichever message loop the thread
// is running, including a modal box's own while the test waits in SendMessageA.
void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) {
  const HWND box = FindWindowA("#32770", nullptr);
  // Once a box is noted, later ticks stop here, so one answerer answers one box.
  if (box == nullptr || seen.Seen) return;
  // The search covers the whole desktop, so a dialog of another thread is left alone and the next
  // tick looks again.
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
  // The keys are posted, not sent, so the box's loop handles them after this callback returns.
  PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 1);
  // Bits 30 and 31 mark a key that was down and is now released.
  PostMessageA(focus, WM_KEYUP, VK_RETURN, 1 | (3u << 30));
}

}  // namespace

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
  // The RECT is mapped as two points: with the parent's client origin at screen 100,200, a corner
  // at 110,220 becomes 10,20.
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::string TextOf(HWND window) {
  // One extra byte holds the terminator; the resize then keeps just the copied count, so "OK"
  // takes 3 bytes and ends as 2.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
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
  // The record and timer id are shared by all answerers, so one must end before the next begins;
  // starting another clears what was seen.
  seen = {};
  timer = SetTimer(nullptr, 0, 20, &LookForBox);
}

BoxAnswerer::~BoxAnswerer() { KillTimer(nullptr, timer); }

const BoxSeen& BoxAnswerer::Seen() const { return seen; }

}  // namespace hizuke::test
