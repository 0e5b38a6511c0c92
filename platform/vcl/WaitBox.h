// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hizuke {

class TControl;
class TForm;

// How a wait in a TWaitBox ended.
enum class TWaitEnd { Ready, Cancelled, FormClosed };

// A small box over a form that says what the form waits for, with a Cancel button. While it
// is up, the form goes on painting and can still be closed (its close box, a button of Kind
// bkClose and that button's shortcut); the rest of the form's input is dropped, so that
// nothing else starts before the wait has ended. Escape cancels the wait, in the box as in
// the form. One backend per toolkit makes the box and handles the events meanwhile.
class TWaitBox {
 public:
  // How often the box asks whether the wait is over.
  static constexpr std::chrono::milliseconds PollInterval{100};

  // A box over `owner`, shown only by WaitUntil.
  static std::unique_ptr<TWaitBox> Create(TForm& owner);
  virtual ~TWaitBox() = default;
  TWaitBox(const TWaitBox&) = delete;
  TWaitBox& operator=(const TWaitBox&) = delete;

  // Shows `text`, and under it `detail` (a path: shortened in its middle where it is too
  // long), and asks `ready` every PollInterval until it says yes. Returns how the wait ended;
  // the box has gone by then, and the form's control that had the focus has it again.
  TWaitEnd WaitUntil(const std::string& text, const std::string& detail,
                     const std::function<bool()>& ready);

  // The Cancel button's caption, in the user's language.
  static std::string CancelCaption();

 protected:
  explicit TWaitBox(TForm& owner) : owner_(owner) {}
  TForm& Owner() const { return owner_; }
  // The form's controls that still work while the box is up: those that close the form.
  std::vector<TControl*> StillUsable() const;
  bool Finished() const { return finished_; }

  // What the toolkit does: show the box, handle events until StopHandlingEvents is called (or
  // the program's event loop is told to end), take the box away and give the focus back.
  virtual void ShowBox(const std::string& text, const std::string& detail) = 0;
  virtual void HandleEventsUntilFinished() = 0;
  virtual void StopHandlingEvents() = 0;
  virtual void HideBox() = 0;

  // What the toolkit's box tells: a tick of its timer, Escape or Cancel (or its own close
  // box), and the form closed by the user.
  void Poll();
  void Cancel() { Finish(TWaitEnd::Cancelled); }
  void FormClosed() { Finish(TWaitEnd::FormClosed); }

 private:
  void Finish(TWaitEnd end);

  TForm& owner_;
  std::function<bool()> ready_;
  bool finished_ = false;
  TWaitEnd end_ = TWaitEnd::FormClosed;
};

}  // namespace hizuke
