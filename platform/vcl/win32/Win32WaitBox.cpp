// SPDX-License-Identifier: MIT
#include "platform/vcl/win32/Win32WaitBox.h"

#include <algorithm>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/DesignError.h"
#include "platform/vcl/win32/Win32Controls.h"
#include "platform/vcl/win32/Win32Form.h"
#include "platform/vcl/win32/Win32WindowClass.h"

namespace hizuke {
namespace {

// The box's design, in pixels at 96 per inch: margins, the narrowest and widest text, the
// button.
constexpr int Margin = 12;
constexpr int LineGap = 6;
constexpr int NarrowestText = 320;
constexpr int WidestText = 560;
constexpr int ButtonWidth = 88;
constexpr int ButtonHeight = 25;
constexpr UINT_PTR PollTimer = 1;
constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD BoxExStyle = WS_EX_DLGMODALFRAME;

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The letter after the "&" of a caption, upper-cased; 0 when it has none.
char MnemonicOf(const std::string& caption) {
  // A doubled "&&" stands for a plain ampersand, so the search skips both characters: "A && &B" is
  // passed over at 2 and gives 'B' from 5. An "&" that ends the caption has no letter and ends the
  // loop.
  for (std::size_t at = caption.find('&'); at != std::string::npos && at + 1 < caption.size();
       at = caption.find('&', at + 2)) {
    if (caption[at + 1] != '&') return UpperAscii(caption[at + 1]);
  }
  return 0;
}

std::string WindowText(HWND window) {
  // The length leaves out the terminating null, so one more character is made for it; the resize
  // then cuts the text to what was copied.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The Alt messages are left out, so that combinations such as Alt+F4 are not dropped with the
// form's other keys.
bool IsKey(UINT message) {
  return message >= WM_KEYFIRST && message <= WM_KEYLAST && message != WM_SYSKEYDOWN &&
         message != WM_SYSKEYUP && message != WM_SYSCHAR;
}

// Wheel and button messages count as clicks. Those for the caption and the close box have numbers
// outside this range, so the form can still be moved and closed.
bool IsClick(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE;
}

}  // namespace

Win32WaitBox::Win32WaitBox(TForm& owner, HWND form, HFONT font, const Win32Scale& scale)
    : TWaitBox(owner), form_(form), font_(font), scale_(scale) {
  if (!RegisterWindowClass(WindowClass, &BoxProc)) {
    throw EDesignError("the wait box's window class cannot be registered");
  }
  for (TControl* control : StillUsable()) usable_.push_back(Win32HandleOf(*control));
}

// HideBox clears box_, so this destroys the box only when HideBox has not run since ShowBox made
// it.
Win32WaitBox::~Win32WaitBox() {
  if (box_ != nullptr) DestroyWindow(box_);
}

void Win32WaitBox::ShowBox(const std::string& text, const std::string& detail) {
  // Read before the box takes the focus; HideBox gives it back.
  focus_ = GetFocus();
  const std::string title = Application != nullptr ? Application->Title() : std::string();
  // Made hidden and without a size, which MakeChildren sets once the text is measured. As the box
  // is a popup, form_ becomes its owner, which keeps it above the form.
  box_ = CreateWindowExA(BoxExStyle, WindowClass, title.c_str(), BoxStyle, 0, 0, 0, 0, form_,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
  if (box_ == nullptr) throw EDesignError("the wait box cannot be made");
  // Messages sent during the creation found no pointer and went to DefWindowProcA; from here on
  // BoxProc reaches this object.
  SetWindowLongPtrA(box_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  MakeChildren(text, detail);
  ShowWindow(box_, SW_SHOW);
  SetActiveWindow(box_);
  SetFocus(GetDlgItem(box_, IDCANCEL));
  UpdateWindow(box_);
  // The timer also wakes GetMessageA, so the loop goes on polling when the user does nothing.
  SetTimer(box_, PollTimer, static_cast<UINT>(PollInterval.count()), nullptr);
}

// The text, the path under it (shortened in its middle by the control where it is too long),
// and the Cancel button at the right, the box centred over the form.
void Win32WaitBox::MakeChildren(const std::string& text, const std::string& detail) {
  const SIZE line = TextExtent(font_, text);
  // Only the text sets the width. At 96 per inch, a text 400 wide and 16 high puts the detail at
  // 34, the button at 62 and makes the client area 424 by 99; a text 200 wide is given 320.
  const int width = std::clamp<int>(line.cx, scale_(NarrowestText), scale_(WidestText));
  const int margin = scale_(Margin);
  const int detailTop = margin + line.cy + scale_(LineGap);
  const int buttonTop = detailTop + line.cy + margin;
  const SIZE client{width + 2 * margin, buttonTop + scale_(ButtonHeight) + margin};
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  // For a child window the menu argument is its identifier: IDCANCEL lets ShowBox find the button
  // and comes back in WM_COMMAND.
  const auto child = [&](const char* kind, const std::string& caption, DWORD style, RECT place,
                         int id) {
    const HWND made =
        CreateWindowExA(0, kind, caption.c_str(), WS_CHILD | WS_VISIBLE | style, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, box_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  };
  child("STATIC", text, SS_LEFT | SS_NOPREFIX, {margin, margin, margin + width, margin + line.cy},
        -1);
  child("STATIC", detail, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS,
        {margin, detailTop, margin + width, detailTop + line.cy}, -1);
  const int buttonLeft = margin + width - scale_(ButtonWidth);
  child("BUTTON", CancelCaption(), BS_DEFPUSHBUTTON | WS_TABSTOP,
        {buttonLeft, buttonTop, margin + width, buttonTop + scale_(ButtonHeight)}, IDCANCEL);

  const SIZE frame = FrameAround(client, BoxStyle, BoxExStyle, scale_);
  RECT over{};
  GetWindowRect(form_, &over);
  // A form from 100 to 700 and a box 440 wide give (800 - 440) / 2 = 180, which leaves 80 on each
  // side.
  SetWindowPos(box_, nullptr, (over.left + over.right - frame.cx) / 2,
               (over.top + over.bottom - frame.cy) / 2, frame.cx, frame.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Finished() is asked again after each message, so a poll or a cancel handled in one turn ends the
// loop before it waits for the next.
void Win32WaitBox::HandleEventsUntilFinished() {
  MSG message{};
  while (!Finished()) {
    // Also false once the form's window is destroyed, so the loop does not outlive it.
    if (!IsWindowVisible(form_)) {
      FormClosed();
      break;
    }
    // No window filter: the form's painting and the box's timer both come through here.
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: its own loop must get the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      FormClosed();
      break;
    }
    if (got < 0) {
      Cancel();
      break;
    }
    // Dropped comes first, as the dialog handling would look for an Alt letter among the box's own
    // controls and not the form's.
    if (Dropped(message) || IsDialogMessageA(box_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Does nothing without a box, so a second call is harmless.
void Win32WaitBox::HideBox() {
  if (box_ == nullptr) return;
  KillTimer(box_, PollTimer);
  const bool formShown = IsWindowVisible(form_) != FALSE;
  // Done while the box still exists, so that the activation goes to the form and is not left for
  // Windows to choose.
  if (formShown) SetActiveWindow(form_);
  DestroyWindow(box_);
  box_ = nullptr;
  // The control may have gone during the wait, or the focus may have been outside the form; then
  // it is left alone.
  if (formShown && focus_ != nullptr && IsChild(form_, focus_)) SetFocus(focus_);
}

bool Win32WaitBox::Dropped(const MSG& message) {
  const bool toForm = message.hwnd == form_ || IsChild(form_, message.hwnd);
  const bool toBox = message.hwnd == box_ || IsChild(box_, message.hwnd);
  // Taken from the box as well, since its button has the focus while the form's shortcuts must
  // still work.
  if ((toForm || toBox) && message.message == WM_SYSCHAR && PressShortcut(message.wParam)) {
    return true;
  }
  if (!toForm) return false;
  // Tested before the usable controls, so Escape cancels even when one of them has the focus.
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
    Cancel();
    return true;
  }
  return (IsKey(message.message) || IsClick(message.message)) && !IsStillUsable(message.hwnd);
}

bool Win32WaitBox::PressShortcut(WPARAM character) {
  // 0 must be refused: MnemonicOf gives 0 for a caption without a letter, and such a control would
  // match.
  if (character == 0 || character > 0x7F) return false;
  const char pressed = UpperAscii(static_cast<char>(character));
  for (const HWND usable : usable_) {
    if (MnemonicOf(WindowText(usable)) != pressed) continue;
    // Sent, not posted: the click has been handled before the loop looks at Finished() again.
    SendMessageA(usable, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

bool Win32WaitBox::IsStillUsable(HWND window) const {
  return std::find(usable_.begin(), usable_.end(), window) != usable_.end();
}

// Cancel (its button, Escape, Return on it) and the box's own close box give the wait up.
LRESULT CALLBACK Win32WaitBox::BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32WaitBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self != nullptr) {
    switch (message) {
      case WM_TIMER:
        if (wParam == PollTimer) self->Poll();
        return 0;
      case WM_COMMAND:
        // The dialog handling gives IDOK for Return when it finds no default button; the box has
        // no OK button, so both mean Cancel.
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) self->Cancel();
        return 0;
      case WM_CLOSE:
        // Not passed on to DefWindowProcA, which would destroy the window while box_ still names
        // it; HideBox does that.
        self->Cancel();
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace hizuke
