// SPDX-License-Identifier: MIT
// Closing the window: the close button, Alt+C, and the end of the program's event loop.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/vcl/Application.h"
#include "tests/vcl/qt/UiTests.h"
#include "tests/vcl/qt/WindowFixture.h"

namespace hizuke::test {
namespace {

class ClosingTest : public QObject {
  Q_OBJECT

 private slots:
  void CloseButtonClosesTheWindow() {
    auto form = ShowFormAt(RunTime::Default().CurrentDirectory());
    QVERIFY(WindowOf(*form).isVisible());
    ClickButton(*form->BitBtn1);
    QVERIFY(!WindowOf(*form).isVisible());
  }

  // Last: the main form it makes lives as long as the application does.
  void AltCEndsTheProgramsEventLoop() {
    TForm1* form = nullptr;
    Application->CreateForm(form);
    QCOMPARE(static_cast<TForm*>(form), Application->MainForm());
    bool pressed = false;
    QTimer::singleShot(0, [&] {
      QVERIFY(QTest::qWaitForWindowActive(&WindowOf(*form)));
      QTest::keyClick(&WindowOf(*form), Qt::Key_C, Qt::AltModifier);
      pressed = true;
    });
    // Should Alt+C not close the window, the loop is ended from here and the test fails.
    QTimer::singleShot(10000, [] { QApplication::exit(99); });
    QCOMPARE(Application->Run(), 0);
    QVERIFY(pressed);
    QVERIFY(!WindowOf(*form).isVisible());
  }
};

}  // namespace

std::unique_ptr<QObject> MakeClosingTest() { return std::make_unique<ClosingTest>(); }

}  // namespace hizuke::test

#include "ClosingTest.moc"
