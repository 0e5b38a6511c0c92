// SPDX-License-Identifier: MIT
// Texts, fonts and child windows as the Win32 controls are made with them.
#include "platform/runtime/Messages.h"
#include "platform/vcl/DesignError.h"
#include "platform/vcl/win32/Win32Controls.h"

namespace hizuke {

std::string AnsiText(const std::string& utf8) { return InPlatformCodePage(utf8); }

HFONT MakeFont(const TFontDesign& font) {
  const std::string face = AnsiText(font.Name);
  // A negative height asks for the character height, as the design gives it.
  return CreateFontA(-font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic, FALSE,
                     FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face.c_str());
}

HWND MakeChild(const Win32Place& place, const char* windowClass, const std::string& text,
               DWORD style) {
  const HWND child = CreateWindowExA(
      0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.Bounds.Left,
      place.Bounds.Top, place.Bounds.Width, place.Bounds.Height, place.Parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.Id)), GetModuleHandleA(nullptr), nullptr);
  if (child == nullptr) throw EDesignError(std::string("no ") + windowClass + " control");
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(place.Font), FALSE);
  return child;
}

}  // namespace hizuke
