#pragma once

#include <QObject>
#include <QString>

namespace hizuke {

class TForm;

// A control whose designed settings (the layout file's own properties: bindings, kinds,
// masks, item heights) are applied once the whole layout has been created, when the
// controls they name exist.
class TDesigned {
 public:
  virtual ~TDesigned() = default;
  virtual void Loaded(TForm& form) = 0;
};

// A designed setting of the object, or "" when the layout gives none.
QString DesignedText(const QObject& object, const char* name);
// A designed whole-number setting, or `fallback` when the layout gives none.
int DesignedNumber(const QObject& object, const char* name, int fallback);

}  // namespace hizuke
