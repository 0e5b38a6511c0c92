// SPDX-License-Identifier: MIT
// The window as designed, as both toolkits' tests hold it: every control's place, font and
// caption, and the tab order. Written here by hand on purpose: it checks the layout file and
// what each toolkit builds from it, so it must not be made from that file.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "hizuke/Config.h"

#include "platform/vcl/Button.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Image.h"

namespace hizuke::test {

struct ExpectedControl {
  std::string_view Name;
  std::string_view ClassName;
  int Left, Top, Width, Height;
  int FontHeight;
  bool BoldItalic;
  std::string_view Caption;
};

// The caption banner: name and version, what it does, and the contact the build was given,
// four spaces apart; a build given none has no contact part.
inline std::string ExpectedCaption() {
  std::string caption = "hizuke " HIZUKE_VERSION "    Dated names for JPEG files";
  if (!std::string_view(HIZUKE_CONTACT).empty()) caption += "    " HIZUKE_CONTACT;
  return caption;
}

inline constexpr std::string_view DesignedFace = "ＭＳ ゴシック";
inline constexpr int DesignedClientWidth = 602;
inline constexpr int DesignedClientHeight = 396;
inline constexpr int DesignedFormFontHeight = 16;

inline constexpr std::array<ExpectedControl, 7> ExpectedControls = {{
    {"DirectoryListBox1", "TDirectoryListBox", 2, 24, 225, 357, 13, false, ""},
    {"DriveComboBox1", "TDriveComboBox", 2, 0, 225, 19, 13, false, ""},
    {"FileListBox1", "TFileListBox", 232, 0, 233, 381, 13, false, ""},
    {"Button1", "TButton", 470, 64, 129, 89, 16, true, "Short to Long"},
    {"Button2", "TButton", 470, 176, 129, 89, 16, true, "Long to Short"},
    {"BitBtn1", "TBitBtn", 470, 296, 129, 81, 16, true, "End(&C)"},
    {"Image1", "TImage", 520, 16, 33, 33, 16, false, ""},
}};

// The controls Tab moves through, in order; Image1 takes no focus.
inline constexpr std::array<std::string_view, 6> ExpectedTabOrder = {
    "DirectoryListBox1", "DriveComboBox1", "FileListBox1", "Button1", "Button2", "BitBtn1",
};

// Whether the control is of that class of the control layer, and not of a class derived
// from it.
inline bool IsOfClass(const TControl& control, std::string_view name) {
  const bool bitBtn = dynamic_cast<const TBitBtn*>(&control) != nullptr;
  if (name == "TBitBtn") return bitBtn;
  if (name == "TButton") return !bitBtn && dynamic_cast<const TButton*>(&control) != nullptr;
  if (name == "TImage") return dynamic_cast<const TImage*>(&control) != nullptr;
  if (name == "TDirectoryListBox") return dynamic_cast<const TDirectoryListBox*>(&control);
  if (name == "TFileListBox") return dynamic_cast<const TFileListBox*>(&control) != nullptr;
  if (name == "TDriveComboBox") return dynamic_cast<const TDriveComboBox*>(&control) != nullptr;
  return false;
}

inline constexpr int DirectoryRowHeight = 16;
inline constexpr int FileRowHeight = 13;

}  // namespace hizuke::test
