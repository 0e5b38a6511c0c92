// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "platform/vcl/Design.h"

namespace hizuke {

class TForm;

class TObject {
 public:
  virtual ~TObject() = default;
};

// A control of a form. The toolkit's own control sits behind it; the form's window makes
// both from the design, with the designed place, font and caption already applied. A class
// a layout may name gives that name as its ClassName, and each toolkit lists its own class
// for it in its table (ControlClasses.h).
class TControl : public TObject {
 public:
  TControl(TForm& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TForm& Owner() const { return owner_; }
  const std::string& Name() const { return name_; }

  // Once the whole layout exists, every control first takes its own settings, then binds to
  // the controls it names; so a bound control is already set up when the first work reaches
  // it (the file list gets its mask before its folder, and reads it once).
  virtual void Loaded(const TControlDesign& /*design*/) {}
  virtual void Bind(const TControlDesign& /*design*/) {}

 private:
  TForm& owner_;
  std::string name_;
};

}  // namespace hizuke
