// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/vcl/Button.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Image.h"

namespace hizuke {

// What a form's window needs of each of its Win32 controls: the handle, and the
// notifications the window passes on to it.
class Win32Control {
 public:
  virtual ~Win32Control() = default;
  HWND Handle() const { return handle_; }
  virtual void Command(WORD /*code*/) {}
  virtual bool DrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }

 protected:
  HWND handle_ = nullptr;
};

// Where a control is made: its window, its identifier and the design's place and font.
struct Win32Place {
  HWND Parent;
  int Id;
  TRect Bounds;
  HFONT Font;
};

// A child control of the window class, with the designed place and font.
HWND MakeChild(const Win32Place& place, const char* windowClass, const std::string& text,
               DWORD style);
// Design texts are UTF-8; the ANSI controls show them in the platform's code page.
std::string AnsiText(const std::string& utf8);

class Win32Button : public TButton, public Win32Control {
 public:
  Win32Button(const Win32Place& place, TForm& owner, const TControlDesign& design);
  void Command(WORD code) override;
};

class Win32BitBtn : public TBitBtn, public Win32Control {
 public:
  Win32BitBtn(const Win32Place& place, TForm& owner, const TControlDesign& design);
  void Command(WORD code) override;
  bool DrawItem(const DRAWITEMSTRUCT& item) override;

 protected:
  void ShowKindGlyph(TBitBtnKind kind) override;
};

class Win32Image : public TImage, public Win32Control {
 public:
  Win32Image(const Win32Place& place, TForm& owner, const TControlDesign& design);
};

// The lines a font's tallest glyphs ink, as drawn at a height of the cell's top.
struct InkLines {
  int Top = 0;
  int Bottom = 0;
  int Height() const { return Bottom - Top + 1; }
};
InkLines TallestGlyphs(HFONT font);

// The rows of a folder or file list: an owner-drawn list box of fixed row height, indented
// by level, the text placed and sized so that whole glyphs show in the row.
class Win32RowList : public Win32Control {
 public:
  Win32RowList(const Win32Place& place, HFONT font);
  ~Win32RowList() override;
  bool DrawItem(const DRAWITEMSTRUCT& item) override;
  int HighlightedRow() const;

 protected:
  void FillRows(const std::vector<TListRow>& rows, int current);
  void SetRowHeight(int height);

 private:
  HFONT font_;
  int rowHeight_ = 16;
  HFONT rowFont_ = nullptr;
  InkLines rowInk_;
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

 protected:
  void ShowDrives(const std::vector<std::string>& texts) override;
  void ShowChosen(int row) override;
};

// A font of the design in the platform's code page and the Japanese character set: the
// face, the character height in pixels, the style.
HFONT MakeFont(const TFontDesign& font);
// The font a row's text is drawn in: the list's own, made smaller only as far as needed for
// the whole height of its glyphs to fit the row. The caller deletes it.
HFONT MakeRowFont(HFONT font, int rowHeight);

}  // namespace hizuke
