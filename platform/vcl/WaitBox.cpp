// SPDX-License-Identifier: MIT
#include "platform/vcl/WaitBox.h"

#include "platform/runtime/Language.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Form.h"

namespace hizuke {

// Runs a wait as a nested event loop: WaitUntil blocks its caller while Poll, Cancel and
// FormClosed, called by the toolkit's box, all lead to Finish. Finish records the result and stops
// the loop. Only then is the box hidden and the predicate dropped.
std::unique_ptr<TWaitBox> TWaitBox::Create(TForm& owner) { return owner.Window().CreateWaitBox(); }

std::string TWaitBox::CancelCaption() { return Translated("Cancel"); }

TWaitEnd TWaitBox::WaitUntil(const std::string& text, const std::string& detail,
                             const std::function<bool()>& ready) {
  ready_ = ready;
  // Cleared before ShowBox, so an end reported while the box is being shown counts for this wait.
  finished_ = false;
  ShowBox(text, detail);
  HandleEventsUntilFinished();
  // An event loop that ends before the wait does belongs to a program that is ending.
  if (!finished_) Finish(TWaitEnd::FormClosed);
  HideBox();
  ready_ = nullptr;
  return end_;
}

std::vector<TControl*> TWaitBox::StillUsable() const {
  std::vector<TControl*> usable;
  for (TControl* control : owner_.Controls()) {
    const auto* button = dynamic_cast<const TBitBtn*>(control);
    if (button != nullptr && button->Kind() == TBitBtnKind::bkClose) usable.push_back(control);
  }
  return usable;
}

void TWaitBox::Poll() {
  if (!finished_ && ready_ && ready_()) Finish(TWaitEnd::Ready);
}

void TWaitBox::Finish(TWaitEnd end) {
  // The first end stands: a form closed after Cancel still gives Cancelled.
  if (finished_) return;
  finished_ = true;
  end_ = end;
  StopHandlingEvents();
}

}  // namespace hizuke
