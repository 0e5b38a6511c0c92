// SPDX-License-Identifier: MIT
#include "platform/vcl/Form.h"

#include <algorithm>
#include <utility>

#include "platform/vcl/Application.h"

namespace hizuke {

// Builds a form from its design: the window, the controls, the tab order, then settings, bindings
// and events. Each stage finishes for the whole layout before the next begins, so a name can be
// looked up whatever the layout's order. controls_ holds plain pointers, because the window owns
// the controls.
TForm::TForm() : window_(NewFormWindow(*this)) {}

TForm::~TForm() = default;

TControl* TForm::FindControl(std::string_view name) const {
  const auto named = [&](const TControl* control) { return control->Name() == name; };
  // When a name occurs twice, the first in layout order is found.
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
  // Index i pairs a control with its design, which holds only because controls_ was empty before
  // this Load.
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->Loaded(design.Controls[i]);
  for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->Bind(design.Controls[i]);
  Connect(design);
}

void TForm::Connect(const TFormDesign& design) {
  for (const TConnectionDesign& connection : design.Connections) {
    TNotifyEvent handler = connection.Handler(*this);
    // The form is not among its own controls, so its Create event is taken here, before a lookup
    // that would not find it.
    if (connection.Sender == design.Form.Name && connection.Event == "Create") {
      OnCreate = std::move(handler);
      continue;
    }
    TControl* sender = FindControl(connection.Sender);
    if (sender == nullptr || !sender->SetEvent(connection.Event, std::move(handler))) {
      throw EDesignError(connection.Sender + " has no event " + connection.Event);
    }
  }
}

void TForm::Created() {
  if (OnCreate) CallHandler([this] { OnCreate(this); });
}

}  // namespace hizuke
