// SPDX-License-Identifier: MIT
#include <windows.h>

#include <commctrl.h>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/RunTime.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/win32/Win32Form.h"
#include "platform/vcl/win32/Win32WindowClass.h"

namespace hizuke {
namespace {

constexpr char ApplicationClass[] = "HizukeApplication";

// The application's own window: titled with the application's title, it stands for the
// program on the taskbar and in the task switcher, and owns the forms, which an owned window
// keeps off the taskbar; so the taskbar shows the title, and the main form's caption stays
// its banner. It is shown, but has no size, so that it is never seen: it only passes on what
// the taskbar asks of the program.
HWND applicationWindow = nullptr;

// Whatever of the program is in front: the form last active, or the box it shows.
void ActivateFront(HWND application) {
  HWND front = GetLastActivePopup(application);
  if (front == application || !IsWindowVisible(front)) return;
  if (!IsWindowEnabled(front)) {
    const HWND popup = GetWindow(front, GW_ENABLEDPOPUP);
    if (popup != nullptr) front = popup;
  }
  SetActiveWindow(front);
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) ActivateFront(window);
      return 0;
    case WM_CLOSE:
      // As from the main form's close box.
      if (Application != nullptr && Application->MainForm() != nullptr) {
        Application->MainForm()->Close();
      }
      return 0;
    case WM_SYSCOMMAND:
      // The form cannot be minimised, maximised or sized: nor can the program from its button.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_SIZE:
          return 0;
      }
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeApplicationWindow(const std::string& title) {
  if (!RegisterWindowClass(ApplicationClass, &ApplicationProc,
                           LoadIconA(GetModuleHandleA(nullptr), "MAINICON"))) {
    return nullptr;
  }
  return CreateWindowExA(0, ApplicationClass, title.c_str(),
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS,
                         GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

struct TApplication::Toolkit {
  ~Toolkit() {
    if (applicationWindow != nullptr) DestroyWindow(applicationWindow);
    applicationWindow = nullptr;
  }
};

void TApplication::ToolkitDeleter::operator()(Toolkit* toolkit) const { delete toolkit; }

HWND Win32ApplicationWindow() { return applicationWindow; }

void TApplication::Initialize(const char* programPath) {
  if (toolkit_) return;
  toolkit_.reset(new Toolkit);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  UseUserLanguage();
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  title_ = TitleFromExecutable(length > 0 ? std::string(path, length)
                                          : std::string(programPath ? programPath : "hizuke"));
  applicationWindow = MakeApplicationWindow(title_);
}

// Tab, the arrow keys, Enter and the Alt shortcuts of the captions work as in a dialog.
int TApplication::Run() {
  if (forms_.empty()) return 0;
  if (applicationWindow != nullptr) ShowWindow(applicationWindow, SW_SHOWNA);
  forms_.front()->Show();
  const HWND main = Win32WindowOf(*forms_.front());
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageA(main, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

// The window the box belonged to is active again once it has gone, but has no control with
// the focus: the one that had it before gets it back.
void TApplication::ShowException(std::string_view message) {
  const std::string text = WithFullStop(message, RunTime::Default().CharWidth());
  const HWND focus = GetFocus();
  MessageBoxA(GetActiveWindow(), text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
  if (focus != nullptr && IsWindow(focus) && IsWindowVisible(focus)) SetFocus(focus);
}

}  // namespace hizuke
