// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/vcl/Button.h"
#include "platform/vcl/ControlClasses.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/win32/Win32Scale.h"

namespace hizuke {

// Designed pixels of what the program draws itself: a drawn button's glyph and its gap to
// the caption; the gap before a row's text.
inline constexpr int GlyphSize = 16;
inline constexpr int GlyphGap = 4;
inline constexpr int TextLeft = 2;

// Where a control is made: its window, its identifier, the design's place, the font made for
// it, and the scale the window is laid out at.
struct Win32Place {
  HWND Parent;
  int Id;
  TRect Bounds;
  HFONT Font;
  Win32Scale Scale;
};

// What a form's window needs of each of its Win32 controls: the handle, the notifications
// the window passes on to it, and its layout at another density.
class Win32Control {
 public:
  virtual ~Win32Control() = default;
  HWND Handle() const { return handle_; }
  virtual void Command(WORD /*code*/) {}
  virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
  // A drawn control's row height, when Windows asks for it again (as when the density or the
  // font changes); false where the control draws no rows.
  virtual bool MeasureItem(MEASUREITEMSTRUCT& /*item*/) const { return false; }
  // Places the control at the place's scale, with the place's font, and redraws it.
  virtual void Rescale(const Win32Place& place);

 protected:
  // Makes the control's window: a child of the window class at the place, with its font.
  void MakeWindow(const Win32Place& place, const char* windowClass, const std::string& text,
                  DWORD style);

  HWND handle_ = nullptr;
  Win32Scale scale_;
};
// Design texts are UTF-8; the ANSI controls show them in the platform's code page.
std::string AnsiText(const std::string& utf8);

class Win32Button : public TButton, public Win32Control {
 public:
  Win32Button(const Win32Place& place, TForm& owner, const TControlDesign& design);
  void Command(WORD code) override;
};

// Drawn by the program, so that the caption has the close glyph beside it; the button's
// face is the visual style's push button where visual styles are on.
class Win32BitBtn : public TBitBtn, public Win32Control {
 public:
  Win32BitBtn(const Win32Place& place, TForm& owner, const TControlDesign& design);
  ~Win32BitBtn() override;
  void Command(WORD code) override;
  bool DrawItem(const DRAWITEMSTRUCT& item) override;

 protected:
  void ShowKindGlyph(TBitBtnKind kind) override;

 private:
  static LRESULT CALLBACK HoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void DrawFace(const DRAWITEMSTRUCT& item, bool pushed) const;
  WNDPROC buttonProc_ = nullptr;
  HANDLE theme_ = nullptr;
  bool hot_ = false;
};

class Win32Image : public TImage, public Win32Control {
 public:
  Win32Image(const Win32Place& place, TForm& owner, const TControlDesign& design);
  ~Win32Image() override;
  void Rescale(const Win32Place& place) override;

 private:
  void ShowIcon();
  bool hasPicture_ = false;
  HICON icon_ = nullptr;
};

// The lines a font's tallest glyphs ink, as drawn at a height of the cell's top.
struct InkLines {
  int Top = 0;
  int Bottom = 0;
  int Height() const { return Bottom - Top + 1; }
  bool Inked() const { return Bottom >= Top; }
};
InkLines TallestGlyphs(HFONT font);

// The text of a drawn row, in a font whose glyphs fit the row: the control's own, made smaller
// only as far as needed.
class Win32RowText {
 public:
  Win32RowText() = default;
  ~Win32RowText();
  Win32RowText(const Win32RowText&) = delete;
  Win32RowText& operator=(const Win32RowText&) = delete;
  void Fit(HFONT font, int rowHeight, const Win32Scale& scale);
  // The row's background, highlighted when selected.
  void Fill(const DRAWITEMSTRUCT& item) const;
  // The text from `left`, in the middle of the row, and the focus frame around a focused row.
  void Write(const DRAWITEMSTRUCT& item, const std::string& text, int left) const;

 private:
  HFONT font_ = nullptr;
  InkLines ink_;
  int blank_ = 1;
};

// The rows of a folder or file list: an owner-drawn list box of fixed row height, indented
// by level, the text placed and sized so that whole glyphs show in the row.
class Win32RowList : public Win32Control {
 public:
  explicit Win32RowList(const Win32Place& place);
  bool DrawItem(const DRAWITEMSTRUCT& item) override;
  bool MeasureItem(MEASUREITEMSTRUCT& item) const override;
  void Rescale(const Win32Place& place) override;
  int HighlightedRow() const;

 protected:
  void FillRows(const std::vector<TListRow>& rows, int current);
  // The designed row height; the list's rows are that times the scale.
  void SetRowHeight(int height);

 private:
  void ShowRowHeight();
  HFONT font_;
  int rowHeight_ = 16;
  Win32RowText rowText_;
};

class Win32DirectoryListBox : public TDirectoryListBox, public Win32RowList {
 public:
  Win32DirectoryListBox(const Win32Place& place, TForm& owner, const TControlDesign& design);
  void Command(WORD code) override;

 protected:
  void ShowRows(const std::vector<TListRow>& rows, int current) override;
  void ShowItemHeight(int height) override { SetRowHeight(height); }

 private:
  static LRESULT CALLBACK KeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class Win32FileListBox : public TFileListBox, public Win32RowList {
 public:
  Win32FileListBox(const Win32Place& place, TForm& owner, const TControlDesign& design);

 protected:
  void ShowRows(const std::vector<TListRow>& rows, int current) override;
  void ShowItemHeight(int height) override { SetRowHeight(height); }
};

class Win32DriveComboBox : public TDriveComboBox, public Win32Control {
 public:
  Win32DriveComboBox(const Win32Place& place, TForm& owner, const TControlDesign& design);
  void Command(WORD code) override;
  bool DrawItem(const DRAWITEMSTRUCT& item) override;
  bool MeasureItem(MEASUREITEMSTRUCT& item) const override;
  void Rescale(const Win32Place& place) override;

 protected:
  void ShowDrives(const std::vector<std::string>& texts) override;
  void ShowChosen(int row) override;

 private:
  void FitClosedHeight(int height);
  Win32RowText rowText_;
  int rowHeight_ = 0;
};

// The control classes a layout may name, as Win32 makes them at their place on the window.
using Win32ControlClasses =
    TControlClasses<Win32Place, Win32Button, Win32BitBtn, Win32Image, Win32DirectoryListBox,
                    Win32FileListBox, Win32DriveComboBox>;

// A text a control must show whole, in the code page, and the room it has for it: `Width`
// designed pixels, less a vertical scroll bar and the frame around it where `BesideScrollBar`.
struct TextRoom {
  std::string Text;
  int Width = 0;
  bool BesideScrollBar = false;
  // The room at that scale, in pixels.
  int At(const Win32Scale& scale) const;
};

// The texts that the design's controls drawn in `font` must show whole: each button's
// caption with the margin the designed face leaves it (beside the glyph, for a glyph
// button), and in a file list the longest dated name, 31 bytes, beside the scroll bar.
std::vector<TextRoom> TextsToFit(const TFormDesign& design, const TFontDesign& font);

// The largest character height, from `wanted`'s down to half of it, at which every text of
// `fit` fits its room; the least where none does.
int FittedHeight(LOGFONTW wanted, const std::vector<TextRoom>& fit, const Win32Scale& scale);

// A font of the design at the scale given, in the Japanese character set where the system's
// code page is Shift-JIS and the system has the face in that set; elsewhere the face the
// system puts in its place, in the character set of the system's code page, so that the
// controls' texts, which are in that code page, are drawn as letters. Where that face is not
// the designed one, it is as high as the design's height allows for the texts of `fit`: a
// face drawn wider than the design's would not show them whole.
HFONT MakeFont(const TFontDesign& font, const Win32Scale& scale,
               const std::vector<TextRoom>& fit = {});
// The size of the text in the font, as the screen draws it.
SIZE TextExtent(HFONT font, const std::string& text);
// The lines a drawn row leaves blank under its text at that scale: one of the design.
inline int BlankUnderRowText(const Win32Scale& scale) { return scale(1); }
// The font a row's text is drawn in: the list's own, made smaller only as far as needed for
// the whole height of its glyphs to fit the row above its blank lines, and for "_" to show.
// The caller deletes it.
HFONT MakeRowFont(HFONT font, int rowHeight, const Win32Scale& scale);

}  // namespace hizuke
