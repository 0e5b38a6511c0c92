// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/RunTime.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/DesignError.h"
#include "platform/vcl/FormWindow.h"

namespace hizuke {

// A top-level window built from a designed layout. A derived form calls Load() with its
// design, takes its controls with Designed(), then calls Created().
class TForm : public TObject {
 public:
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string Caption() const { return window_->Caption(); }
  void SetCaption(const std::string& caption) { window_->SetCaption(caption); }
  int ClientWidth() const { return window_->ClientWidth(); }
  int ClientHeight() const { return window_->ClientHeight(); }
  void Show() { window_->ShowForm(); }
  void Close() { window_->CloseForm(); }

  // The run-time layer for everything on this form: its lists and the runs it starts. The
  // OS's own unless a test observes it.
  RunTime& Files() const { return *files_; }
  void SetFiles(RunTime& files) { files_ = &files; }

  // The designed control of that name, or nullptr.
  TControl* FindControl(std::string_view name) const;
  template <typename Control>
  Control* FindControl(std::string_view name) const {
    return dynamic_cast<Control*>(FindControl(name));
  }

  // The designed controls, in the layout's order.
  const std::vector<TControl*>& Controls() const { return controls_; }

  TFormWindow& Window() const { return *window_; }

  TNotifyEvent OnCreate;

 protected:
  // Builds the designed layout: each control made, given its own settings, bound to the
  // controls it names, and its events connected to this form's handlers.
  void Load(const TFormDesign& design);
  // The designed control of that name and class; EDesignError when the design has none.
  template <typename Control>
  void Designed(Control*& member, std::string_view name) {
    member = FindControl<Control>(name);
    if (member == nullptr) throw EDesignError("no designed control " + std::string(name));
  }
  // Raises OnCreate; what it raises goes to the application's error box.
  void Created();

 private:
  void Connect(const TFormDesign& design);

  std::unique_ptr<TFormWindow> window_;
  std::vector<TControl*> controls_;
  RunTime* files_ = &RunTime::Default();
};

// The class a member pointer is of.
template <typename Member>
struct TMemberOf;
template <typename Type, typename Class>
struct TMemberOf<Type Class::*> {
  using OfClass = Class;
};

// A control class's (or the form's) event, as a design table names it:
// EventOf<&TButton::OnClick>. A sender of another class is a design error.
template <auto Event>
TNotifyEvent& EventOf(TObject& sender) {
  using Sender = typename TMemberOf<decltype(Event)>::OfClass;
  auto* owner = dynamic_cast<Sender*>(&sender);
  if (owner == nullptr) throw EDesignError("an event of another control's class");
  return owner->*Event;
}

// The binding of a form class's handler, as a design table names it:
// HandlerOf<&TForm1::Button1Click>. A form of another class is a design error.
template <auto Handler>
TNotifyEvent HandlerOf(TForm& form) {
  using Form = typename TMemberOf<decltype(Handler)>::OfClass;
  auto* owner = dynamic_cast<Form*>(&form);
  if (owner == nullptr) throw EDesignError("a handler of another form's class");
  return [owner](TObject* sender) { (owner->*Handler)(sender); };
}

}  // namespace hizuke
