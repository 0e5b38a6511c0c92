// SPDX-License-Identifier: MIT
#include "platform/vcl/Form.h"

#include <algorithm>
#include <utility>

#include "platform/vcl/Application.h"

namespace hizuke {

// Turns a designed layout into a form with working controls. Load has the window create them, sets
// the tab order, runs Loaded and Bind, and connects the events; Created raises OnCreate after
// that. controls_ holds plain pointers, since the window owns the controls.
TForm::TForm() : window_(std::make_unique<TFormWindow>(*this)) {}

TForm::~TForm() = default;

TControl* TForm::FindControl(std::string_view name) const {
  const auto named = [&](const TControl* control) { return control->Name() == name; };
  const auto found = std::find_if(controls_.begin(), controls_.end(), named);
  return found == controls_.end() ? nullptr : *found;
}

void TForm::Load(const TFormDesign& design) {
  CheckDesignedSettings(design.Form);
  window_->ApplyDesign(design);
  for (const TControlDesign& control : design.Controls) {
    CheckDesignedSettings(control);
    controls_.push_back(&window_->CreateControl(design, control));
  }
  std::vector<TControl*> tabOrder;
  for (const std::string& name : design.TabOrder) {
    TControl* control = FindControl(name);
    if (control == nullptr) throw EDesignError("tab stop " + name + " is no control");
    tabOrder.push_back(control);
  }
  window_->SetTabOrder(tabOrder);
  // controls_[i] was made from design.Controls[i], so one index serves both.
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->Loaded(design.Controls[i]);
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->Bind(design.Controls[i]);
  // Connected last, so an event raised during Loaded or Bind finds no designed handler yet.
  Connect(design);
}

void TForm::Connect(const TFormDesign& design) {
  for (const TConnectionDesign& connection : design.Connections) {
    // The form's name is tried first and wins over a control's; the cast gives both branches a
    // common type.
    TObject* sender = connection.Sender == design.Form.Name ? static_cast<TObject*>(this)
                                                            : FindControl(connection.Sender);
    if (sender == nullptr) {
      throw EDesignError("an event of " + connection.Sender +
                         ", which is neither the form nor a control");
    }
    // Assignment replaces, so the later of two connections to one event wins.
    connection.Event(*sender) = connection.Handler(*this);
  }
}

void TForm::Created() {
  if (OnCreate) CallHandler([this] { OnCreate(this); });
}

}  // namespace hizuke
