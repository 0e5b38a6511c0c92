// SPDX-License-Identifier: MIT
// The window under Qt's scaling of a whole window (QT_SCALE_FACTOR here, the screen's
// density on a desktop): laid out in device-independent pixels as designed, and drawn at the
// factor as a whole, text included. Run at 1, 1.5 and 2; HIZUKE_TEST_SCALE names the factor.
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTest>
#include <cmath>

#include "platform/vcl/Application.h"
#include "platform/vcl/qt/QtControls.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/qt/UiTests.h"
#include "tests/vcl/qt/WindowFixture.h"

namespace hizuke::test {
namespace {

double TestScale() { return qEnvironmentVariable("HIZUKE_TEST_SCALE", "1").toDouble(); }

// The height of the dark pixels in the image's rectangle (0 when there are none).
int InkHeight(const QImage& image, const QRect& area) {
  int top = area.bottom() + 1;
  int bottom = area.top() - 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(image.pixel(x, y)) >= 128) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return bottom < top ? 0 : bottom - top + 1;
}

class ScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { form_ = ShowFormAt(RunTime::Default().CurrentDirectory()); }
  void cleanup() { form_.reset(); }

  void TheWindowIsScaledByTheFactorTheTestAskedFor() {
    QCOMPARE(WindowOf(*form_).devicePixelRatioF(), TestScale());
  }

  // Places, sizes and font heights are the design's, in device-independent pixels.
  void LayoutIsTheDesignInIndependentPixels() {
    QCOMPARE(WindowOf(*form_).size(), QSize(DesignedClientWidth, DesignedClientHeight));
    for (const ExpectedControl& expected : ExpectedControls) {
      const QWidget& widget = QtWidgetOf(*form_->FindControl(expected.Name));
      QCOMPARE(widget.geometry(),
               QRect(expected.Left, expected.Top, expected.Width, expected.Height));
      QCOMPARE(widget.font().pixelSize(), expected.FontHeight);
    }
  }

  // The window's pixels are the design's times the factor, and so is the height of a
  // caption's letters: Button1's, against the same caption drawn at a factor of 1.
  void TheWindowIsDrawnAtTheFactorTextIncluded() {
    const double scale = TestScale();
    const QPixmap drawn = WindowOf(*form_).grab();
    QCOMPARE(drawn.size(),
             QSize(qRound(DesignedClientWidth * scale), qRound(DesignedClientHeight * scale)));
    const QWidget& button = QtWidgetOf(*form_->Button1);
    // The caption in the button's middle, away from its frame.
    const QRect middle = button.geometry().adjusted(8, 24, -8, -24);
    const QRect scaled(qRound(middle.left() * scale), qRound(middle.top() * scale),
                       qRound(middle.width() * scale), qRound(middle.height() * scale));
    const int shown = InkHeight(drawn.toImage(), scaled);

    QImage plain(button.size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter painter(&plain);
    painter.setFont(button.font());
    painter.setPen(Qt::black);
    painter.drawText(plain.rect(), Qt::AlignCenter, QStringLiteral("Short to Long"));
    painter.end();
    const int designed = InkHeight(plain, plain.rect());
    QVERIFY(designed > 8);
    QVERIFY2(std::abs(shown - designed * scale) <= 2,
             qPrintable(QString("caption %1 px high, %2 at 1").arg(shown).arg(designed)));
  }

  // The "_" of a last-write time is drawn inside its row with a blank line of the design,
  // at the factor, under it: it never touches the next row's text. The file list draws a row
  // of "_", and the lowest ink under the underscores is looked for in its device pixels.
  void TheLastWriteMarkKeepsClearOfTheNextRow() {
    const TempFolder folder;
    const QString marks = QStringLiteral("_____");
    folder.WriteFile(marks.toStdString() + ".jpg", "x");
    QVERIFY(form_->DirectoryListBox1->SetDirectory(folder.Path()));
    QListWidget& view = ViewOf(*form_->FileListBox1);
    QCOMPARE(view.count(), 1);
    const QRect row = view.visualItemRect(view.item(0));
    QCOMPARE(row.height(), FileRowHeight);
    const QImage drawn = view.viewport()->grab(row).toImage();
    const double scale = TestScale();
    const QFontMetrics metrics(RowFont(view.font(), row.height()));
    const int right = qRound((view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4 +
                              metrics.horizontalAdvance(marks)) *
                             scale);
    const int background = qGray(drawn.pixel(drawn.width() - 1, drawn.height() / 2));
    int lowest = -1;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < std::min(right, drawn.width()); ++x) {
        if (std::abs(qGray(drawn.pixel(x, y)) - background) > 48) lowest = y;
      }
    }
    qInfo("lowest ink of \"_\": line %d of %d", lowest, drawn.height());
    QVERIFY2(lowest >= drawn.height() / 2, "no \"_\" in the lower half of the row");
    const int clear = std::max(1, static_cast<int>(scale));
    QVERIFY2(lowest <= drawn.height() - 1 - clear,
             qPrintable(QString("\"_\" on line %1 of %2").arg(lowest).arg(drawn.height())));
  }

 private:
  std::unique_ptr<TForm1> form_;
};

}  // namespace

std::unique_ptr<QObject> MakeScaleTest() { return std::make_unique<ScaleTest>(); }

}  // namespace hizuke::test

#include "ScaleTest.moc"
