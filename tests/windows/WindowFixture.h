// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Unit1.h"

namespace hizuke::test {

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
