// SPDX-License-Identifier: MIT
// Texts, fonts and child windows as the Win32 controls are made with them.
#include <cwchar>

#include "platform/runtime/Messages.h"
#include "platform/vcl/DesignError.h"
#include "platform/vcl/win32/Win32Controls.h"

namespace hizuke {
namespace {

std::wstring WideText(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return wide;
}

// The character set of the system's ANSI code page, in which the controls get their texts.
BYTE SystemCharset() {
  CHARSETINFO info{};
  const auto codePage = static_cast<UINT_PTR>(GetACP());
  if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(codePage), &info, TCI_SRCCODEPAGE)) {
    return DEFAULT_CHARSET;
  }
  return static_cast<BYTE>(info.ciCharset);
}

// What the system's font mapper makes of a font: the face it draws and its character set.
struct Realised {
  wchar_t Face[LF_FACESIZE] = {};
  BYTE Charset = DEFAULT_CHARSET;
};

Realised Realise(const LOGFONTW& wanted) {
  Realised realised;
  const HFONT font = CreateFontIndirectW(&wanted);
  const HDC canvas = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(canvas, font);
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(canvas, &metrics)) realised.Charset = metrics.tmCharSet;
  GetTextFaceW(canvas, LF_FACESIZE, realised.Face);
  SelectObject(canvas, old);
  DeleteDC(canvas);
  DeleteObject(font);
  return realised;
}

// Whether the font mapper gave the face asked for: it names a face by the name it was asked
// for, in whichever of the face's languages that is.
bool IsFace(const Realised& realised, const wchar_t* face) {
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, realised.Face, -1, face, -1) ==
         CSTR_EQUAL;
}

}  // namespace

std::string AnsiText(const std::string& utf8) { return InPlatformCodePage(utf8); }

HFONT MakeFont(const TFontDesign& font, const Win32Scale& scale, const std::vector<TextRoom>& fit) {
  LOGFONTW wanted{};
  // A negative height asks for the character height, as the design gives it.
  wanted.lfHeight = -scale(font.Height);
  wanted.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
  wanted.lfItalic = font.Italic ? TRUE : FALSE;
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  wanted.lfOutPrecision = OUT_DEFAULT_PRECIS;
  wanted.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  wanted.lfQuality = DEFAULT_QUALITY;
  wanted.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::wcsncpy(wanted.lfFaceName, WideText(font.Name).c_str(), LF_FACESIZE - 1);
  const BYTE system = SystemCharset();
  if (system == SHIFTJIS_CHARSET) {
    const Realised designed = Realise(wanted);
    if (designed.Charset == SHIFTJIS_CHARSET && IsFace(designed, wanted.lfFaceName)) {
      return CreateFontIndirectW(&wanted);
    }
  }
  // The controls' texts are in the system's code page, and its own set draws them: the font
  // is the face the system puts in place of the designed one in that set, read back so that
  // the font says which face it is.
  wanted.lfCharSet = system;
  const Realised substitute = Realise(wanted);
  if (substitute.Face[0] != L'\0' && !IsFace(substitute, wanted.lfFaceName)) {
    std::wcsncpy(wanted.lfFaceName, substitute.Face, LF_FACESIZE - 1);
    wanted.lfHeight = -FittedHeight(wanted, fit, scale);
  }
  return CreateFontIndirectW(&wanted);
}

void Win32Control::MakeWindow(const Win32Place& place, const char* windowClass,
                              const std::string& text, DWORD style) {
  scale_ = place.Scale;
  const RECT edges = place.Scale.Edges(place.Bounds);
  handle_ = CreateWindowExA(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, edges.left,
                            edges.top, edges.right - edges.left, edges.bottom - edges.top,
                            place.Parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.Id)),
                            GetModuleHandleA(nullptr), nullptr);
  if (handle_ == nullptr) throw EDesignError(std::string("no ") + windowClass + " control");
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(place.Font), FALSE);
}

void Win32Control::Rescale(const Win32Place& place) {
  scale_ = place.Scale;
  const RECT edges = place.Scale.Edges(place.Bounds);
  SetWindowPos(handle_, nullptr, edges.left, edges.top, edges.right - edges.left,
               edges.bottom - edges.top, SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(place.Font), TRUE);
}

SIZE TextExtent(HFONT font, const std::string& text) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  SIZE extent{};
  GetTextExtentPoint32A(screen, text.data(), static_cast<int>(text.size()), &extent);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return extent;
}

}  // namespace hizuke
