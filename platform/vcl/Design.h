// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hizuke {

class TForm;
class TObject;

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TRect&) const = default;
};

// A designed font: the face, the character height in pixels, and its style. An empty face or
// a height of 0 means "as the form's".
struct TFontDesign {
  std::string Name;
  int Height = 0;
  bool Bold = false;
  bool Italic = false;
};

// One setting of the design that the layout format has no property for (see DesignedSettings).
using TSetting = std::pair<std::string, std::string>;

struct TControlDesign {
  std::string ClassName;  // TButton, TFileListBox, ...
  std::string Name;
  TRect Bounds;
  TFontDesign Font;
  std::string Caption;
  std::string Picture;  // a picture resource; the program's icon is the only one
  std::vector<TSetting> Settings;

  // The setting's text, or "" when the design gives none.
  std::string_view Setting(std::string_view name) const;
  int SettingNumber(std::string_view name, int fallback) const;
};

// An event handler; Sender is the control (or form) the event happened to.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// An event of a control (or of the form) handled by one of the form's handlers. The design
// table names the event by a member pointer of the sender's class (EventOf in Form.h) and the
// handler by a member pointer of the form's class (HandlerOf), so that an event or a handler
// the class does not have fails the build.
struct TConnectionDesign {
  std::string Sender;
  // The sender's event, which the handler is put in.
  TNotifyEvent& (*Event)(TObject& sender);
  // The handler, bound to one form object.
  TNotifyEvent (*Handler)(TForm& form);
};

// A form's designed layout, as the layout file describes it. Built from ui/*.ui at build time.
struct TFormDesign {
  TControlDesign Form;                   // the window itself: client area, font, caption
  std::vector<TControlDesign> Controls;  // in the layout file's order
  std::vector<std::string> TabOrder;     // the controls that take focus with Tab, in order
  std::vector<TConnectionDesign> Connections;
};

// The settings a design may give beyond the format's own properties. Any other name is a
// design error, so a misspelt one cannot pass unnoticed.
inline constexpr std::string_view DesignedSettings[] = {
    "FontHeight", "BorderStyle", "Position", "FileList", "DirList", "Mask", "ItemHeight", "Kind",
};

// A setting's name as the design table gives it: one of DesignedSettings, or the table does
// not compile (the compiler names the setting where the call stops being a constant).
consteval const char* DesignedSetting(const char* name) {
  for (const std::string_view known : DesignedSettings) {
    if (known == name) return name;
  }
  throw "a setting that is not one of DesignedSettings";
}

// Raises EDesignError naming the control and the setting when a setting is not one of
// DesignedSettings.
void CheckDesignedSettings(const TControlDesign& control);

// The control's font with what it leaves open taken from the form's.
TFontDesign EffectiveFont(const TFormDesign& design, const TControlDesign& control);

}  // namespace hizuke
