// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace hizuke {

class TForm;

// A control with designed settings beyond what Qt's layout loader applies. Once the whole
// layout exists, every control first takes its own settings (kinds, masks, item heights),
// then binds to the controls it names; so a bound control is already set up when the first
// work reaches it (the file list gets its mask before its folder, and reads it once).
class TDesigned {
 public:
  virtual ~TDesigned() = default;
  virtual void Loaded() = 0;
  virtual void Bind(TForm& /*form*/) {}
};

// A designed setting of the object, or "" when the layout gives none.
QString DesignedText(const QObject& object, const char* name);
// A designed whole-number setting, or `fallback` when the layout gives none.
int DesignedNumber(const QObject& object, const char* name, int fallback);

}  // namespace hizuke
