// SPDX-License-Identifier: MIT
// How high a face that stands in for the designed one may be: the design's places and sizes
// were made for "ＭＳ ゴシック", whose Latin letters are half as wide as they are high; a face
// the system puts in its place may draw them wider, and then the captions and the names would
// run past their controls' edges.
#include <algorithm>
#include <optional>

#include "platform/vcl/win32/Win32Controls.h"

namespace hizuke {
namespace {

// What the designed face leaves a button on each side of its caption: "Short to Long" in
// 16-pixel bold "ＭＳ ゴシック" is 117 pixels wide, in a button of 129.
constexpr int CaptionMargin = 6;

// The longest dated name, as "Long to Short" takes them: the date, the mark and 14 bytes.
constexpr char LongestDatedName[] = "2026-12-20 16;17_DSCN000012.JPG";
static_assert(sizeof LongestDatedName - 1 == 31);

bool SameFont(const TFontDesign& a, const TFontDesign& b) {
  return a.Name == b.Name && a.Height == b.Height && a.Bold == b.Bold && a.Italic == b.Italic;
}

// What a caption shows: "&C" is an underlined C.
std::string Shown(const std::string& caption) {
  std::string shown;
  for (std::size_t at = 0; at < caption.size(); ++at) {
    if (caption[at] == '&' && at + 1 < caption.size()) ++at;
    shown.push_back(caption[at]);
  }
  return shown;
}

// The room a control gives its text, if it has one that must show whole.
std::optional<TextRoom> RoomIn(const TControlDesign& control) {
  const int width = control.Bounds.Width;
  if (control.ClassName == TButton::ClassName) {
    return TextRoom{Shown(AnsiText(control.Caption)), width - 2 * CaptionMargin};
  }
  if (control.ClassName == TBitBtn::ClassName) {
    const int glyph = control.Setting("Kind") == "bkClose" ? GlyphSize + GlyphGap : 0;
    return TextRoom{Shown(AnsiText(control.Caption)), width - 2 * CaptionMargin - glyph};
  }
  if (control.ClassName == TFileListBox::ClassName) {
    return TextRoom{LongestDatedName, width - 2 * TextLeft, true};
  }
  return std::nullopt;
}

bool Fits(const LOGFONTW& font, const std::vector<TextRoom>& fit, const Win32Scale& scale) {
  const HFONT made = CreateFontIndirectW(&font);
  const HDC canvas = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(canvas, made);
  const bool fits = std::all_of(fit.begin(), fit.end(), [&](const TextRoom& room) {
    SIZE extent{};
    GetTextExtentPoint32A(canvas, room.Text.data(), static_cast<int>(room.Text.size()), &extent);
    return extent.cx <= room.At(scale);
  });
  SelectObject(canvas, old);
  DeleteDC(canvas);
  DeleteObject(made);
  return fits;
}

}  // namespace

// A list's frame is a line on each side, whatever the density.
int TextRoom::At(const Win32Scale& scale) const {
  if (!BesideScrollBar) return scale(Width);
  return scale(Width) - MetricAt(SM_CXVSCROLL, scale) - 2 * GetSystemMetrics(SM_CXBORDER);
}

std::vector<TextRoom> TextsToFit(const TFormDesign& design, const TFontDesign& font) {
  std::vector<TextRoom> fit;
  for (const TControlDesign& control : design.Controls) {
    if (!SameFont(EffectiveFont(design, control), font)) continue;
    if (std::optional<TextRoom> room = RoomIn(control)) fit.push_back(std::move(*room));
  }
  return fit;
}

int FittedHeight(LOGFONTW wanted, const std::vector<TextRoom>& fit, const Win32Scale& scale) {
  const int designed = -wanted.lfHeight;
  const int least = std::max(1, (designed + 1) / 2);
  for (int height = designed; height > least; --height) {
    wanted.lfHeight = -height;
    if (Fits(wanted, fit, scale)) return height;
  }
  return least;
}

}  // namespace hizuke
