// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "platform/vcl/WaitBox.h"

namespace hizuke {

// The wait box over Qt: a dialog of the form's that is not modal, so that the form goes on
// painting and its close box works, and a filter on the application's events that drops the
// rest of the form's input while the box is up.
class QtWaitBox : public QObject, public TWaitBox {
  Q_OBJECT

 public:
  QtWaitBox(TForm& owner, QWidget& form);
  ~QtWaitBox() override;

 protected:
  void ShowBox(const std::string& text, const std::string& detail) override;
  void HandleEventsUntilFinished() override;
  void StopHandlingEvents() override { loop_.quit(); }
  void HideBox() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether the widget is one of the controls that still work, or inside one.
  bool IsStillUsable(const QWidget& widget) const;
  // Presses the control that still works whose shortcut the key is; false when none is.
  bool PressShortcut(const QKeyEvent& key) const;

  QWidget& form_;
  QDialog box_;
  QLabel* text_ = nullptr;
  QLabel* detail_ = nullptr;
  QTimer timer_;
  QEventLoop loop_;
  QPointer<QWidget> focus_;
  std::vector<QWidget*> usable_;
};

}  // namespace hizuke
