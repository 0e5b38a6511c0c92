// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Unit1.h"

namespace hizuke::test {

// A white 32-bit bitmap to draw into, and the lines that hold ink once drawn on.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC Dc() const { return dc_; }
  int InkedLines() const;
  // Whether the line holds ink between the columns `left` and before `right`.
  bool LineInked(int y, int left = 0, int right = 1 << 30) const;
  // Whether the pixel is dark enough to count as ink.
  bool Inked(int x, int y) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// Has the list draw the row into the canvas, as large as the row.
void DrawRow(HWND list, int row, const Canvas& drawn);
// Which lines of a list's row hold ink, top to bottom, when the list draws it into a bitmap
// of the row's size; only the columns from `left` to before `right` are looked at.
std::vector<bool> InkOfDrawnRow(HWND list, int row, int rowHeight, int left = 0,
                                int right = 1 << 30);
// The lines a list's row inks when the list draws it, and the lines the text inks in the font
// the list draws such rows in at the density `dpi`, with room to spare.
int InkedLinesOfDrawnRow(HWND list, int row, int rowHeight);
int InkedLinesOfText(HWND list, const std::string& text, int rowHeight, int dpi);

// The display's density the test runs at, in pixels per inch: HIZUKE_TEST_DPI, else 96.
int TestDpi();

// A fresh main window opened at `folder` and shown (on Wine's null display in the tests), under
// the one application object, which linking this file makes before the tests as the program does.
std::unique_ptr<TForm1> ShowFormAt(const std::string& folder);

HWND HandleOf(const TControl& control);
HWND WindowOf(const TForm& form);

// The place of a child window in its parent's client area.
RECT PlaceOf(HWND child);
std::string TextOf(HWND window);
// The rows of a list box, as bytes.
std::vector<std::string> RowsOf(HWND list);

// What one message box showed before it was answered.
struct BoxSeen {
  bool Seen = false;
  std::string Title;
  std::string Text;
  bool HasOk = false;
  bool HasCancel = false;
};

// Answers the next message box of this thread when it appears: its title, text and buttons
// are noted, then Return is pressed in it. Runs inside the box's own message loop.
class BoxAnswerer {
 public:
  BoxAnswerer();
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;
  const BoxSeen& Seen() const;
};

}  // namespace hizuke::test
