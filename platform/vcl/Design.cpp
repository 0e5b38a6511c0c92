// SPDX-License-Identifier: MIT
#include "platform/vcl/Design.h"

#include <algorithm>

#include "platform/vcl/DesignError.h"

namespace hizuke {

// Reads a control's designed settings as text or as a number, rejects unknown setting names and
// fills a font's gaps from the form. The lookup is linear and the first match wins; the returned
// view points into Settings, so it must not outlive the design.
std::string_view TControlDesign::Setting(std::string_view name) const {
  for (const auto& [key, value] : Settings) {
    if (key == name) return value;
  }
  return {};
}

int TControlDesign::SettingNumber(std::string_view name, int fallback) const {
  const std::string_view text = Setting(name);
  if (text.empty()) return fallback;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') throw EDesignError(Name + ": " + std::string(name) + " is no number");
    // Digits build up from the left: "16" gives 1, then 1 * 10 + 6 = 16.
    value = value * 10 + (c - '0');
  }
  return value;
}

void CheckDesignedSettings(const TControlDesign& control) {
  for (const auto& [name, value] : control.Settings) {
    if (std::find(std::begin(DesignedSettings), std::end(DesignedSettings), name) ==
        std::end(DesignedSettings)) {
      throw EDesignError(control.Name + ": unknown designed setting " + name);
    }
  }
}

TFontDesign EffectiveFont(const TFormDesign& design, const TControlDesign& control) {
  // Face and height are inherited separately; bold and italic come from the control alone.
  TFontDesign font = control.Font;
  if (font.Name.empty()) font.Name = design.Form.Font.Name;
  if (font.Height == 0) font.Height = design.Form.Font.Height;
  return font;
}

}  // namespace hizuke
