// SPDX-License-Identifier: MIT
#include "platform/vcl/win32/Win32Form.h"

#include <functional>
#include <map>

#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Controls.h"
#include "platform/vcl/win32/Win32ProgressBar.h"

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

using MakeControl =
    std::function<std::unique_ptr<TControl>(const Win32Place&, TForm&, const TControlDesign&)>;

template <typename Control>
MakeControl Maker() {
  return [](const Win32Place& place, TForm& owner, const TControlDesign& design) {
    return std::make_unique<Control>(place, owner, design);
  };
}

// The map is built on the first call and lists the class names a design may use. A new control
// class needs an entry here and a constructor taking the place, the owner and the design.
const std::map<std::string, MakeControl, std::less<>>& ControlClasses() {
  static const std::map<std::string, MakeControl, std::less<>> classes = {
      {"TButton", Maker<Win32Button>()},
      {"TBitBtn", Maker<Win32BitBtn>()},
      {"TImage", Maker<Win32Image>()},
      {"TDirectoryListBox", Maker<Win32DirectoryListBox>()},
      {"TFileListBox", Maker<Win32FileListBox>()},
      {"TDriveComboBox", Maker<Win32DriveComboBox>()},
  };
  return classes;
}

// Registration runs once, in the static's initialiser, and its result is kept: after a failure
// each later call throws too, without another attempt.
void RegisterFormClass() {
  static const bool registered = [] {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Windows sends messages while CreateWindowExA is still running, before the window knows its
    // object, so the class starts with the default procedure and the constructor puts in
    // WindowProc afterwards.
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Win32 takes a system colour as a class brush only with one added to its index.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = FormClass;
    windowClass.hIcon = LoadIconA(windowClass.hInstance, "MAINICON");
    return RegisterClassExA(&windowClass) != 0;
  }();
  if (!registered) throw EDesignError("the form's window class cannot be registered");
}

}  // namespace

std::unique_ptr<TFormWindow> NewFormWindow(TForm& form) {
  return std::make_unique<Win32FormWindow>(form);
}

HWND Win32WindowOf(const TForm& form) {
  return dynamic_cast<const Win32FormWindow&>(form.Window()).Handle();
}

// TControl and Win32Control are separate bases of the same object, so this is a cast across; a
// control without the Win32Control base throws std::bad_cast.
HWND Win32HandleOf(const TControl& control) {
  return dynamic_cast<const Win32Control&>(control).Handle();
}

Win32FormWindow::Win32FormWindow(TForm& form) : form_(form) {
  RegisterFormClass();
  handle_ = CreateWindowExA(FormExStyle, FormClass, "", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  if (handle_ == nullptr) throw EDesignError("the form's window cannot be made");
  // The object's address is stored before the procedure is exchanged, so WindowProc finds it from
  // its first message on.
  SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  scale_ = ScaleOf(handle_);
}

Win32FormWindow::~Win32FormWindow() {
  if (handle_ != nullptr) {
    // DestroyWindow sends further messages, which must not reach an object that is being taken
    // down. It also destroys the child windows, so the fonts are deleted last, when no window
    // draws with them.
    SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
    DestroyWindow(handle_);
  }
  controls_.clear();
  for (HFONT font : fonts_) DeleteObject(font);
}

void Win32FormWindow::ApplyDesign(const TFormDesign& design) {
  const TControlDesign& self = design.Form;
  // PlaceFrame reads these bounds through FrameSize, so they are stored first.
  formDesign_ = {self.Bounds, self.Font};
  PlaceFrame({scale_(self.Bounds.Left), scale_(self.Bounds.Top)});
  fonts_.push_back(MakeFont(self.Font, scale_));
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.back()), FALSE);
  SetCaption(AnsiText(self.Caption));
  if (self.Setting("BorderStyle") != "bsDialog") {
    throw EDesignError(self.Name + ": only the dialog frame is built on Windows");
  }
  centreWhenShown_ = self.Setting("Position") == "poScreenCenter";
}

// An unknown class throws before any list has grown, which keeps the indexes in step. The
// reference returned stays valid as more controls are added, because the vector holds pointers.
TControl& Win32FormWindow::CreateControl(const TFormDesign& design, const TControlDesign& control) {
  const auto make = ControlClasses().find(control.ClassName);
  if (make == ControlClasses().end()) {
    throw EDesignError(control.Name + ": no control class " + control.ClassName);
  }
  designed_.push_back({control.Bounds, EffectiveFont(design, control)});
  fonts_.push_back(MakeFont(designed_.back().Font, scale_));
  // The size before the control is added is its index: the first control gets 100, the third 102.
  const int id = FirstControlId + static_cast<int>(controls_.size());
  controls_.push_back(
      make->second({handle_, id, control.Bounds, fonts_.back(), scale_}, form_, control));
  return *controls_.back();
}

// Tab goes through the controls with a tab stop in the order of the windows' Z order.
void Win32FormWindow::SetTabOrder(const std::vector<TControl*>& controls) {
  HWND after = HWND_TOP;
  for (TControl* control : controls) {
    const HWND child = Win32HandleOf(*control);
    SetWindowLongPtrA(child, GWL_STYLE, GetWindowLongPtrA(child, GWL_STYLE) | WS_TABSTOP);
    // Each control goes directly behind the one before it, the first to the top, so controls left
    // out of the list end up behind those in it.
    SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = child;
  }
}

std::unique_ptr<TProgressBar> Win32FormWindow::CreateProgressBar() {
  return std::make_unique<Win32ProgressBar>(handle_, scale_);
}

std::string Win32FormWindow::Caption() const {
  // The extra character is room for the terminating null; the resize to the count copied drops it
  // again.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(handle_)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(handle_, text.data(), text.size())));
  return text;
}

void Win32FormWindow::SetCaption(const std::string& caption) {
  SetWindowTextA(handle_, caption.c_str());
}

int Win32FormWindow::ClientWidth() const {
  RECT client{};
  GetClientRect(handle_, &client);
  return client.right;
}

int Win32FormWindow::ClientHeight() const {
  RECT client{};
  GetClientRect(handle_, &client);
  return client.bottom;
}

void Win32FormWindow::ShowForm() {
  // Centred on the first showing only, so a form shown again stays where the user left it.
  if (!shownBefore_ && centreWhenShown_) CentreOnScreen();
  shownBefore_ = true;
  ShowWindow(handle_, SW_SHOW);
  UpdateWindow(handle_);
  if (!controls_.empty()) SetFocus(GetNextDlgTabItem(handle_, nullptr, FALSE));
}

// Takes the same path as the close box: the window is hidden, not destroyed, and ShowForm can
// bring it back.
void Win32FormWindow::CloseForm() {
  if (handle_ != nullptr) SendMessageA(handle_, WM_CLOSE, 0, 0);
}

void Win32FormWindow::CentreOnScreen() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  GetWindowRect(handle_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(handle_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client area is the layout's; the frame around it is drawn by Windows at the density it
// gives the window.
SIZE Win32FormWindow::FrameSize() const {
  const SIZE client{scale_(formDesign_.Bounds.Width), scale_(formDesign_.Bounds.Height)};
  return FrameAround(client, FormStyle, FormExStyle, ScaleOf(handle_));
}

void Win32FormWindow::PlaceFrame(POINT topLeft) {
  const SIZE frame = FrameSize();
  SetWindowPos(handle_, nullptr, topLeft.x, topLeft.y, frame.cx, frame.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window keeps its centre; its fonts are made anew at the new scale, and every control
// is placed and sized again from the design.
void Win32FormWindow::ChangeScale(const Win32Scale& scale) {
  if (scale == scale_) return;
  scale_ = scale;
  RECT before{};
  GetWindowRect(handle_, &before);
  const SIZE frame = FrameSize();
  // Half the sum of the old edges is the centre: a frame from 100 to 500 that becomes 600 wide is
  // put at (600 - 600) / 2 = 0, and its centre stays at 300.
  PlaceFrame(
      {(before.left + before.right - frame.cx) / 2, (before.top + before.bottom - frame.cy) / 2});
  // The old fonts are kept until each control has its new one, since a control must not be left
  // drawing with a deleted font.
  const std::vector<HFONT> old = std::move(fonts_);
  fonts_ = {MakeFont(formDesign_.Font, scale_)};
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.front()), FALSE);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    fonts_.push_back(MakeFont(designed_[i].Font, scale_));
    const int id = FirstControlId + static_cast<int>(i);
    ControlAt(i).Rescale({handle_, id, designed_[i].Bounds, fonts_.back(), scale_});
  }
  for (HFONT font : old) DeleteObject(font);
  InvalidateRect(handle_, nullptr, TRUE);
}

Win32Control& Win32FormWindow::ControlAt(std::size_t index) const {
  return dynamic_cast<Win32Control&>(*controls_[index]);
}

// Gives null for identifiers outside the designed controls, such as IDCANCEL (2 - 100 = -98). That
// also covers a control still being constructed, whose owner-draw messages arrive before it is in
// controls_.
Win32Control* Win32FormWindow::ControlWithId(int id) const {
  const int index = id - FirstControlId;
  if (index < 0 || index >= static_cast<int>(controls_.size())) return nullptr;
  return &ControlAt(static_cast<std::size_t>(index));
}

LRESULT CALLBACK Win32FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  auto* self = reinterpret_cast<Win32FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Win32FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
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
      // The high word is the new density. The rectangle Windows suggests in lParam is not used, as
      // ChangeScale works out its own.
      ChangeScale({HIWORD(wParam)});
      return 0;
    case WM_CLOSE:
      // The default handling would destroy the window, so the message is not passed on. Closing
      // the main form also posts the quit message that ends the message loop.
      ShowWindow(handle_, SW_HIDE);
      if (Application != nullptr && Application->MainForm() == &form_) PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(handle_, message, wParam, lParam);
  }
}

}  // namespace hizuke
