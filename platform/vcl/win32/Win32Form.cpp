// SPDX-License-Identifier: MIT
#include "platform/vcl/win32/Win32Form.h"

#include <memory>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Controls.h"
#include "platform/vcl/win32/Win32ProgressBar.h"
#include "platform/vcl/win32/Win32Scale.h"
#include "platform/vcl/win32/Win32WaitBox.h"
#include "platform/vcl/win32/Win32WindowClass.h"

namespace hizuke {
namespace {

// Shows a form as a Win32 window and passes messages between Windows and the designed controls.
// Position ties the shared lists together: the control at index i of controls_ has its design at i
// of designed_ and the identifier FirstControlId + i, from which a notification finds its way back
// to it. ApplyDesign has to come before the form is shown or rescaled, since the frame's size and
// the window's font are worked out from the design it stores. A change of density rebuilds the
// fonts and places from that stored design, not from the current pixels, so rounding does not
// build up.
constexpr char FormClass[] = "HizukeForm";
// A fixed dialog frame: a caption with the close box only, and no sizing border.
constexpr DWORD FormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

}  // namespace

// A form's window over Win32: a fixed dialog-style frame, no minimise or maximise box, the
// designed controls as its children, and their notifications passed on to them. It is a
// scaled form: the design's pixels are at 96 per inch, and every place, size and font height
// is multiplied by the display's density over 96, when the window is made and whenever it
// moves to a monitor of another density. The window is made with its form's window procedure
// and the form passed to it, so that every message from the first on creation reaches it.
struct TFormWindow::Toolkit {
  explicit Toolkit(TForm& form);
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;
  ~Toolkit();

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  Win32Control* ControlWithId(int id) const;
  Win32Control& ControlAt(std::size_t index) const;
  void CentreOnScreen();
  // The window's frame around the designed client area at the current scale, and the frame
  // put there with its top-left corner where given.
  SIZE FrameSize() const;
  void PlaceFrame(POINT topLeft);
  void ChangeScale(const Win32Scale& scale);

  // What the design gives a control's place and font, and the texts its font must show
  // whole, kept to lay it out again.
  struct Designed {
    TRect Bounds;
    TFontDesign Font;
    std::vector<TextRoom> Fit;
  };

  TForm& Form;
  HWND Handle = nullptr;
  Win32Scale Scale;
  Designed FormDesign;
  std::vector<Designed> ControlDesigns;
  // The window's font first, then one for each control, made at the current scale.
  std::vector<HFONT> Fonts;
  std::vector<std::unique_ptr<TControl>> Controls;
  bool CentreWhenShown = false;
  bool ShownBefore = false;
};

void TFormWindow::ToolkitDeleter::operator()(Toolkit* toolkit) const { delete toolkit; }

TFormWindow::TFormWindow(TForm& form) : toolkit_(new Toolkit(form)) {}

HWND Win32WindowOf(const TForm& form) { return form.Window().Native().Handle; }

// TControl and Win32Control are separate bases of the same object, so this is a cast across; a
// control without the Win32Control base throws std::bad_cast.
HWND Win32HandleOf(const TControl& control) {
  return dynamic_cast<const Win32Control&>(control).Handle();
}

// WM_NCCREATE gives the window its handle, before CreateWindowExA returns.
TFormWindow::Toolkit::Toolkit(TForm& form) : Form(form) {
  if (!RegisterWindowClass(FormClass, &WindowProc,
                           LoadIconA(GetModuleHandleA(nullptr), "MAINICON"))) {
    throw EDesignError("the form's window class cannot be registered");
  }
  // Owned by the application's window, which has the taskbar's button.
  if (CreateWindowExA(FormExStyle, FormClass, "", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, Win32ApplicationWindow(), nullptr,
                      GetModuleHandleA(nullptr), this) == nullptr) {
    throw EDesignError("the form's window cannot be made");
  }
  Scale = ScaleOf(Handle);
}

// The form is going: what its window is told while it is destroyed goes to the default
// procedure, not to controls whose form is half destroyed.
TFormWindow::Toolkit::~Toolkit() {
  if (Handle != nullptr) {
    SetWindowLongPtrA(Handle, GWLP_USERDATA, 0);
    DestroyWindow(Handle);
  }
  Controls.clear();
  for (HFONT font : Fonts) DeleteObject(font);
}

void TFormWindow::ApplyDesign(const TFormDesign& design) {
  Toolkit& window = *toolkit_;
  const TControlDesign& self = design.Form;
  window.FormDesign = {self.Bounds, self.Font, {}};
  window.PlaceFrame({window.Scale(self.Bounds.Left), window.Scale(self.Bounds.Top)});
  window.Fonts.push_back(MakeFont(self.Font, window.Scale));
  SendMessageA(window.Handle, WM_SETFONT, reinterpret_cast<WPARAM>(window.Fonts.back()), FALSE);
  SetCaption(AnsiText(self.Caption));
  if (self.Setting("BorderStyle") != "bsDialog") {
    throw EDesignError(self.Name + ": only the dialog frame is built on Windows");
  }
  window.CentreWhenShown = self.Setting("Position") == "poScreenCenter";
}

TControl& TFormWindow::CreateControl(const TFormDesign& design, const TControlDesign& control) {
  Toolkit& window = *toolkit_;
  const TFontDesign font = EffectiveFont(design, control);
  window.ControlDesigns.push_back({control.Bounds, font, TextsToFit(design, font)});
  window.Fonts.push_back(MakeFont(font, window.Scale, window.ControlDesigns.back().Fit));
  const int id = FirstControlId + static_cast<int>(window.Controls.size());
  const Win32Place place{window.Handle, id, control.Bounds, window.Fonts.back(), window.Scale};
  window.Controls.push_back(Win32ControlClasses::Make(place, window.Form, control));
  return *window.Controls.back();
}

// Tab goes through the controls with a tab stop in the order of the windows' Z order.
void TFormWindow::SetTabOrder(const std::vector<TControl*>& controls) {
  HWND after = HWND_TOP;
  for (TControl* control : controls) {
    const HWND child = Win32HandleOf(*control);
    SetWindowLongPtrA(child, GWL_STYLE, GetWindowLongPtrA(child, GWL_STYLE) | WS_TABSTOP);
    SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = child;
  }
}

std::unique_ptr<TProgressBar> TFormWindow::CreateProgressBar() {
  return std::make_unique<Win32ProgressBar>(toolkit_->Handle, toolkit_->Scale);
}

std::unique_ptr<TWaitBox> TFormWindow::CreateWaitBox() {
  return std::make_unique<Win32WaitBox>(toolkit_->Form, toolkit_->Handle, toolkit_->Fonts.front(),
                                        toolkit_->Scale);
}

std::string TFormWindow::Caption() const {
  const HWND handle = toolkit_->Handle;
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(handle)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(handle, text.data(), text.size())));
  return text;
}

void TFormWindow::SetCaption(const std::string& caption) {
  SetWindowTextA(toolkit_->Handle, caption.c_str());
}

int TFormWindow::ClientWidth() const {
  RECT client{};
  GetClientRect(toolkit_->Handle, &client);
  return client.right;
}

int TFormWindow::ClientHeight() const {
  RECT client{};
  GetClientRect(toolkit_->Handle, &client);
  return client.bottom;
}

void TFormWindow::ShowForm() {
  Toolkit& window = *toolkit_;
  if (!window.ShownBefore && window.CentreWhenShown) window.CentreOnScreen();
  window.ShownBefore = true;
  ShowWindow(window.Handle, SW_SHOW);
  UpdateWindow(window.Handle);
  if (!window.Controls.empty()) SetFocus(GetNextDlgTabItem(window.Handle, nullptr, FALSE));
}

void TFormWindow::CloseForm() {
  if (toolkit_->Handle != nullptr) SendMessageA(toolkit_->Handle, WM_CLOSE, 0, 0);
}

void TFormWindow::Toolkit::CentreOnScreen() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  GetWindowRect(Handle, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(Handle, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client area is the layout's; the frame around it is drawn by Windows at the density it
// gives the window.
SIZE TFormWindow::Toolkit::FrameSize() const {
  const SIZE client{Scale(FormDesign.Bounds.Width), Scale(FormDesign.Bounds.Height)};
  return FrameAround(client, FormStyle, FormExStyle, ScaleOf(Handle));
}

void TFormWindow::Toolkit::PlaceFrame(POINT topLeft) {
  const SIZE frame = FrameSize();
  SetWindowPos(Handle, nullptr, topLeft.x, topLeft.y, frame.cx, frame.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window keeps its centre; its fonts are made anew at the new scale, and every control
// is placed and sized again from the design.
void TFormWindow::Toolkit::ChangeScale(const Win32Scale& scale) {
  if (scale == Scale) return;
  Scale = scale;
  RECT before{};
  GetWindowRect(Handle, &before);
  const SIZE frame = FrameSize();
  PlaceFrame(
      {(before.left + before.right - frame.cx) / 2, (before.top + before.bottom - frame.cy) / 2});
  const std::vector<HFONT> old = std::move(Fonts);
  Fonts = {MakeFont(FormDesign.Font, Scale)};
  SendMessageA(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts.front()), FALSE);
  for (std::size_t i = 0; i < Controls.size(); ++i) {
    Fonts.push_back(MakeFont(ControlDesigns[i].Font, Scale, ControlDesigns[i].Fit));
    const int id = FirstControlId + static_cast<int>(i);
    ControlAt(i).Rescale({Handle, id, ControlDesigns[i].Bounds, Fonts.back(), Scale});
  }
  for (HFONT font : old) DeleteObject(font);
  InvalidateRect(Handle, nullptr, TRUE);
}

Win32Control& TFormWindow::Toolkit::ControlAt(std::size_t index) const {
  return dynamic_cast<Win32Control&>(*Controls[index]);
}

Win32Control* TFormWindow::Toolkit::ControlWithId(int id) const {
  const int index = id - FirstControlId;
  if (index < 0 || index >= static_cast<int>(Controls.size())) return nullptr;
  return &ControlAt(static_cast<std::size_t>(index));
}

// The form comes with WM_NCCREATE, as CreateWindowExA was given it, and stays with the window
// until WM_NCDESTROY. The few messages before (WM_GETMINMAXINFO) have no form to go to.
LRESULT CALLBACK TFormWindow::Toolkit::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* made = static_cast<Toolkit*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    made->Handle = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
  }
  auto* self = reinterpret_cast<Toolkit*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->Handle = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return self->OnMessage(message, wParam, lParam);
}

LRESULT TFormWindow::Toolkit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (Win32Control* control = ControlWithId(LOWORD(wParam))) control->Command(HIWORD(wParam));
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      Win32Control* control = ControlWithId(static_cast<int>(item.CtlID));
      return control != nullptr && control->DrawItem(item) ? TRUE : FALSE;
    }
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      Win32Control* control = ControlWithId(static_cast<int>(item.CtlID));
      return control != nullptr && control->MeasureItem(item) ? TRUE : FALSE;
    }
    case WM_DPICHANGED:
      ChangeScale({HIWORD(wParam)});
      return 0;
    case WM_CLOSE:
      ShowWindow(Handle, SW_HIDE);
      if (Application != nullptr && Application->MainForm() == &Form) PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(Handle, message, wParam, lParam);
  }
}

}  // namespace hizuke
