// SPDX-License-Identifier: MIT
#include <windows.h>

#include <commctrl.h>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/RunTime.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/win32/Win32Form.h"

namespace hizuke {

// Nothing to keep: Win32 has no application object of its own.
struct TApplication::Toolkit {};

void TApplication::ToolkitDeleter::operator()(Toolkit* toolkit) const { delete toolkit; }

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
}

// Tab, the arrow keys, Enter and the Alt shortcuts of the captions work as in a dialog.
int TApplication::Run() {
  if (forms_.empty()) return 0;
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
