// SPDX-License-Identifier: MIT
#include "platform/vcl/qt/QtWaitBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/vcl/Application.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/qt/QtForm.h"
#include "platform/vcl/qt/QtText.h"

namespace hizuke {
namespace {

// The widest the path is shown before it is shortened in its middle, in the form's pixels.
constexpr int DetailWidth = 420;

// Input that would start something on the form; painting, hovering and closing are not.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Qt delivers a matched shortcut as an event of its own, so dropping key presses alone would
    // let it through.
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

bool IsEscape(const QEvent& event) {
  return event.type() == QEvent::KeyPress &&
         static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape &&
         static_cast<const QKeyEvent&>(event).modifiers() == Qt::NoModifier;
}

}  // namespace

QtWaitBox::QtWaitBox(TForm& owner, QWidget& form) : TWaitBox(owner), form_(form), box_(&form) {
  // Collected once: the box does not notice a button whose kind changes later.
  for (TControl* control : StillUsable()) usable_.push_back(&QtWidgetOf(*control));
  box_.setWindowTitle(ToDisplayText(Application != nullptr ? Application->Title() : ""));
  box_.setAttribute(Qt::WA_WindowPropagation);  // the form's font
  // A modal box would block the whole form, its close button included; eventFilter does the finer
  // sorting instead.
  box_.setModal(false);
  // A fixed dialog frame with its close box, as the form's.
  box_.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(&box_);
  // The box resizes itself to the texts that ShowBox sets.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (QLabel** label : {&text_, &detail_}) {
    *label = new QLabel(&box_);
    (*label)->setTextFormat(Qt::PlainText);
    layout->addWidget(*label);
  }
  auto* buttons = new QDialogButtonBox(&box_);
  QPushButton* cancel =
      buttons->addButton(ToDisplayText(CancelCaption()), QDialogButtonBox::RejectRole);
  cancel->setDefault(true);
  // The button goes through reject() so that it arrives as the same signal as Escape and the close
  // box.
  connect(buttons, &QDialogButtonBox::rejected, &box_, &QDialog::reject);
  layout->addWidget(buttons);
  // Escape, Cancel and the box's own close box.
  connect(&box_, &QDialog::rejected, this, [this] { Cancel(); });
  timer_.setInterval(static_cast<int>(PollInterval.count()));
  connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
}

// Removed before the members are destroyed: events sent while box_ goes would otherwise reach
// eventFilter, which reads it.
QtWaitBox::~QtWaitBox() { qApp->removeEventFilter(this); }

void QtWaitBox::ShowBox(const std::string& text, const std::string& detail) {
  // Read before the box is activated and takes the focus.
  focus_ = QApplication::focusWidget();
  text_->setText(ToDisplayText(text));
  const QString path = ToDisplayText(detail);
  detail_->setText(detail_->fontMetrics().elidedText(path, Qt::ElideMiddle, DetailWidth));
  detail_->setToolTip(path);
  qApp->installEventFilter(this);
  box_.show();
  box_.activateWindow();
  // The first question comes one interval later, so even a wait that is already over takes about
  // 100 ms.
  timer_.start();
}

void QtWaitBox::HandleEventsUntilFinished() {
  // A form hidden during ShowBox has already ended the wait. Quitting a loop that is not yet
  // running has no effect, so exec() would then not return.
  if (!Finished()) loop_.exec();
}

void QtWaitBox::HideBox() {
  timer_.stop();
  qApp->removeEventFilter(this);
  box_.hide();
  // Without a remembered widget, or when it has been deleted meanwhile, the form itself gets the
  // focus.
  if (form_.isVisible()) GiveFocusBack(focus_ != nullptr ? focus_.data() : &form_);
}

bool QtWaitBox::IsStillUsable(const QWidget& widget) const {
  for (const QWidget* usable : usable_) {
    if (usable == &widget || usable->isAncestorOf(&widget)) return true;
  }
  return false;
}

// The box is the active window, so the form's mnemonics would not fire by themselves. A button
// captioned "&Close" has the mnemonic Alt+C, which is compared with the key and its modifiers; a
// caption without a mnemonic gives an empty sequence that matches no key.
bool QtWaitBox::PressShortcut(const QKeyEvent& key) const {
  const QKeySequence pressed(key.keyCombination());
  for (QWidget* usable : usable_) {
    auto* button = qobject_cast<QAbstractButton*>(usable);
    if (button != nullptr && QKeySequence::mnemonic(button->text()) == pressed) {
      button->click();
      return true;
    }
  }
  return false;
}

bool QtWaitBox::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // Once the wait has ended, events pass again even before HideBox removes the filter.
  if (widget == nullptr || Finished()) return false;
  if (widget == &form_ && event->type() == QEvent::Hide) {
    FormClosed();
    return false;
  }
  const bool inBox = widget->window() == &box_;
  if (inBox && event->type() == QEvent::KeyPress) {
    // A key that matches no button goes on to the box, where Escape rejects the dialog and Enter
    // presses Cancel.
    return PressShortcut(static_cast<QKeyEvent&>(*event));
  }
  if (widget->window() != &form_ || !IsInput(event->type())) return false;
  // Tested before IsStillUsable, so Escape cancels even with the focus on a close button.
  if (IsEscape(*event)) {
    Cancel();
    return true;
  }
  // Returning true drops the event; a usable button and its child widgets still receive theirs.
  return !IsStillUsable(*widget);
}

}  // namespace hizuke
