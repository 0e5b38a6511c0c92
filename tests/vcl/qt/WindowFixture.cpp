// SPDX-License-Identifier: MIT
#include "tests/vcl/qt/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "platform/vcl/ListBox.h"
#include "platform/vcl/qt/QtProgressBar.h"

namespace hizuke::test {

// The folder is chosen before the window is shown, so its first painting already has that folder's
// files. The caller owns the form, and destroying it ends the window.
std::unique_ptr<TForm1> ShowFormAt(const std::string& folder) {
  auto form = std::make_unique<TForm1>();
  form->DirectoryListBox1->SetDirectory(folder);
  WindowOf(*form).show();
  (void)QTest::qWaitForWindowExposed(&WindowOf(*form));
  return form;
}

QWidget& WindowOf(const TForm& form) { return QtWindowOf(form); }

QListWidget& ViewOf(const TCustomListBox& list) {
  // The cast is to a reference, so a list whose widget is no QListWidget throws std::bad_cast
  // here.
  return dynamic_cast<QListWidget&>(QtWidgetOf(list));
}

BarSighting LookAtProgressBars(const TForm1& form) {
  BarSighting sighting;
  const QList<QtProgressBar*> bars = WindowOf(form).findChildren<QtProgressBar*>();
  // Hidden bars count too, which is why Visible is kept apart. With several bars, the other fields
  // describe the first one only.
  sighting.Count = static_cast<int>(bars.size());
  if (bars.isEmpty()) return sighting;
  const QtProgressBar& bar = *bars.front();
  sighting.Min = bar.Min();
  sighting.Max = bar.Max();
  sighting.Position = bar.Position();
  sighting.Geometry = bar.geometry();
  sighting.Visible = bar.isVisible();
  return sighting;
}

void ClickButton(const TButton& button) { QTest::mouseClick(&QtWidgetOf(button), Qt::LeftButton); }

void DoubleClickRow(const TCustomListBox& rows, int row) {
  QListWidget& list = ViewOf(rows);
  // visualItemRect gives viewport coordinates, so both clicks go to the viewport and not to the
  // list widget. The row must exist.
  const QPoint centre = list.visualItemRect(list.item(row)).center();
  // A double click arrives as press, release, then the second press as a double click.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
}

// Call this before the click that brings the box: a modal box holds that click until it is
// answered, so only a timer set earlier can press Ok. What `inspect` refers to must live until
// then.
std::shared_ptr<bool> AnswerNextMessageBox(std::function<void(QWidget& box)> inspect) {
  auto answered = std::make_shared<bool>(false);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [answered, inspect, poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      // The timer takes a copy of the function, so clearing *poll later, which breaks its hold on
      // itself, does not destroy the closure that is running.
      QTimer::singleShot(10, *poll);
      return;
    }
    inspect(*box);
    *answered = true;
    box->button(QMessageBox::Ok)->click();
    *poll = nullptr;
  };
  QTimer::singleShot(0, *poll);
  return answered;
}

QDialog* WaitBoxOf(const TForm& form) {
  for (QDialog* box : WindowOf(form).findChildren<QDialog*>()) {
    // Any visible dialog under the window matches, a message box included; hidden ones are passed
    // over.
    if (box->isVisible()) return box;
  }
  return nullptr;
}

std::shared_ptr<WaitSeen> WhenWaitBoxShows(const TForm& form,
                                           std::function<void(QDialog& box)> act) {
  auto seen = std::make_shared<WaitSeen>();
  auto poll = std::make_shared<std::function<void()>>();
  auto tries = std::make_shared<int>(0);
  // The form's window is the timers' context: when the form goes, so does the look.
  QWidget* window = &WindowOf(form);
  *poll = [&form, window, seen, act, poll, tries] {
    QDialog* box = WaitBoxOf(form);
    if (box == nullptr) {
      // Ten seconds at the most: a box that never shows leaves no look going.
      if (++*tries < 1000) {
        QTimer::singleShot(10, window, *poll);
      } else {
        *poll = nullptr;
      }
      return;
    }
    seen->Shown = true;
    act(*box);
    // If `act` leaves the box open, it is rejected after ten seconds, so the waiting click returns
    // and the test fails on Stuck instead of hanging. The box is the timer's context: once it is
    // destroyed, nothing fires.
    QTimer::singleShot(10000, box, [box, seen] {
      if (!box->isVisible()) return;
      seen->Stuck = true;
      box->reject();
    });
    *poll = nullptr;
  };
  QTimer::singleShot(0, window, *poll);
  return seen;
}

QStringList LabelsOf(const QDialog& box) {
  QStringList texts;
  for (const QLabel* label : box.findChildren<QLabel*>()) texts.push_back(label->text());
  return texts;
}

std::vector<std::string> Shown(const TCustomListBox& list) { return list.ItemNames(); }

}  // namespace hizuke::test
