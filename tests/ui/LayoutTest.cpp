// SPDX-License-Identifier: MIT
// The window as designed: size, frame, placement, controls, fonts, tab order, caption and
// picture.
#include <QFontInfo>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <set>

#include "UiTests.h"
#include "WindowFixture.h"
#include "hizuke/Config.h"
#include "platform/vcl/Application.h"

namespace hizuke::test {
namespace {

const QString DesignedFace = QString::fromUtf8("ＭＳ ゴシック");

// QtTest runs each private slot as a test, with init and cleanup around each one and around each
// data row, so no test sees a form that another has changed.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { form_ = ShowFormAt(RunTime::Default().CurrentDirectory()); }
  void cleanup() { form_.reset(); }

  void ClientAreaIsFixedAt602By396() {
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form_->size(), QSize(602, 396));
    QCOMPARE(form_->minimumSize(), QSize(602, 396));
    QCOMPARE(form_->maximumSize(), QSize(602, 396));
  }

  void FrameIsADialogWithoutMinimiseOrMaximise() {
    const Qt::WindowFlags flags = form_->windowFlags();
    // The window type is a value of several bits, not a single flag: Qt::Dialog contains the bit
    // of Qt::Window. It is therefore masked out and compared whole, where testFlag would not tell
    // the types apart exactly.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  void OpensCentredWhereverItWasPlaced() {
    auto form = std::make_unique<TForm1>();
    // A position well off the centre, set before the first show, so that the check fails if the
    // form merely stays where it was put.
    form->move(3, 5);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    const QPoint offset = form->frameGeometry().center() - screenCentre;
    // One pixel is allowed for the rounding of QRect::center() on even sizes: an offset of (1, 0)
    // passes, while (1, 1) has length 2 and fails.
    QVERIFY2(offset.manhattanLength() <= 1, "the window is not centred on its screen");
  }

  void ControlsSitWhereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("boldItalic");
    QTest::addColumn<QString>("caption");
    // The values are streamed in the order of the addColumn calls above, and their types must
    // match those columns. A caption is compared only for buttons, so the other rows leave it
    // empty.
    const auto row = [](const char* name, const char* cls, QRect geometry, int size, bool bold,
                        const char* caption) {
      QTest::newRow(name) << name << cls << geometry << size << bold << caption;
    };
    row("DirectoryListBox1", "hizuke::TDirectoryListBox", {2, 24, 225, 357}, 13, false, "");
    row("DriveComboBox1", "hizuke::TDriveComboBox", {2, 0, 225, 19}, 13, false, "");
    row("FileListBox1", "hizuke::TFileListBox", {232, 0, 233, 381}, 13, false, "");
    row("Button1", "hizuke::TButton", {470, 64, 129, 89}, 16, true, "Short to Long");
    row("Button2", "hizuke::TButton", {470, 176, 129, 89}, 16, true, "Long to Short");
    row("BitBtn1", "hizuke::TBitBtn", {470, 296, 129, 81}, 16, true, "End(&C)");
    row("Image1", "hizuke::TImage", {520, 16, 33, 33}, 16, false, "");
  }

  void ControlsSitWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    QFETCH(bool, boldItalic);
    QFETCH(QString, caption);
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(QString(control->metaObject()->className()), className);
    // findChild searches the whole tree, so the parent is checked too: geometry() is relative to
    // the parent and means a place in the client area only for a direct child.
    QCOMPARE(control->parentWidget(), form_.get());
    QCOMPARE(control->geometry(), geometry);
    // family() gives the name that was asked for, not the face found for it, so this holds even
    // where the designed face is not installed.
    QCOMPARE(control->font().family(), DesignedFace);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), boldItalic);
    QCOMPARE(control->font().italic(), boldItalic);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
  }

  void WindowFontIsTheJapaneseGothicAt16Pixels() {
    QCOMPARE(form_->font().family(), DesignedFace);
    QCOMPARE(form_->font().pixelSize(), 16);
    // The designed face is a Windows one; it must land on a Japanese face that is installed.
    const std::set<QString> gothic = {"IPAGothic", "Noto Sans CJK JP", "VL Gothic"};
    // QFontInfo tells which face is really used, unlike family() above.
    const QString face = QFontInfo(form_->font()).family();
    QVERIFY2(gothic.count(face) == 1, qPrintable("resolved to " + face));
  }

  void ListRowsHaveTheirDesignedHeights() {
    QCOMPARE(form_->DirectoryListBox1->ItemHeight(), 16);
    QCOMPARE(form_->FileListBox1->ItemHeight(), 13);
    // Checked before item(0) is used: on an empty list that is null. A failed QVERIFY leaves the
    // test here.
    QVERIFY(form_->DirectoryListBox1->count() > 0);
    QCOMPARE(form_->DirectoryListBox1->visualItemRect(form_->DirectoryListBox1->item(0)).height(),
             16);
  }

  void TabOrderFollowsTheDesign() {
    const std::vector<QWidget*> expected = {form_->DirectoryListBox1, form_->DriveComboBox1,
                                            form_->FileListBox1,      form_->Button1,
                                            form_->Button2,           form_->BitBtn1};
    // The walk starts at the first expected control and steps over widgets that Tab does not
    // reach, such as the form or inner parts. An extra tab stop between two controls therefore
    // fails the comparison, which uses object names so that a failure shows them.
    QWidget* at = expected.front();
    for (std::size_t i = 1; i < expected.size(); ++i) {
      do at = at->nextInFocusChain();
      while (!(at->focusPolicy() & Qt::TabFocus));
      QCOMPARE(at->objectName(), expected[i]->objectName());
    }
    QCOMPARE(form_->Image1->focusPolicy(), Qt::NoFocus);
  }

  void CaptionIsTheBannerFourSpacesApart() {
    const QString expected = QString::fromUtf8("hizuke " HIZUKE_VERSION
                                               "    Dated names for JPEG files    " HIZUKE_CONTACT);
    QCOMPARE(form_->windowTitle(), expected);
    // With no contact, the four spaces before it go as well.
    QCOMPARE(QString::fromStdString(CaptionBanner("")),
             QString("hizuke " HIZUKE_VERSION "    Dated names for JPEG files"));
  }

  void PictureIsTheSixteenColourIconWithAMask() {
    // Both pictures are brought to one format first, as images in different formats do not compare
    // equal. The control is 33 by 33 but the icon 32 by 32, so equality also shows that the
    // picture is not stretched.
    const QImage shown = form_->Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage icon = QImage(":/hizuke/hizuke.xpm").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(shown, icon);
    QVERIFY(!form_->windowIcon().isNull());
    QCOMPARE(form_->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             icon);
    std::set<QRgb> colours;
    int transparent = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QRgb pixel = icon.pixel(x, y);
        // Transparent pixels are counted apart and their colour is left out, since it is never
        // seen; they stand for the one mask entry beside at most 15 opaque colours.
        if (qAlpha(pixel) == 0)
          ++transparent;
        else
          colours.insert(pixel);
        // A pixel is either fully there or fully absent, as with a one-bit mask; any
        // half-transparent edge fails.
        QVERIFY(qAlpha(pixel) == 0 || qAlpha(pixel) == 255);
      }
    }
    QVERIFY(transparent > 0);
    QVERIFY(colours.size() <= 15);  // with the mask, 16 in all
  }

  void InstalledIconIsTheSamePicture() {
    // Premultiplied, so that transparent pixels compare equal whatever colour they carry.
    const auto format = QImage::Format_ARGB32_Premultiplied;
    // Read from the source tree, so that folder must still be there when the test runs.
    const QImage installed = QImage(HIZUKE_SOURCE_DIR "/app/hizuke.png").convertToFormat(format);
    const QImage icon = QImage(":/hizuke/hizuke.xpm").convertToFormat(format);
    QCOMPARE(installed, icon);
  }

  void CloseButtonShowsTheCloseGlyph() { QVERIFY(!form_->BitBtn1->icon().isNull()); }

  void TitleFollowsTheExecutablesName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // The folders go, the name is cut at its first dot, not its last, and letters after the first
    // are lowered: "TOOL.V2.EXE" gives "TOOL", then "Tool".
    QTest::newRow("dotted upper case") << "C:\\TOOLS\\TOOL.V2.EXE"
                                       << "Tool";
    // The first letter keeps its case, so a lower-case name is not capitalised.
    QTest::newRow("plain") << "/usr/bin/hizuke"
                           << "hizuke";
    QTest::newRow("first kept") << "HiZuke"
                                << "Hizuke";
    // The first dot is the first character, so nothing is left before it and the title is empty.
    QTest::newRow("leading dot") << ".hidden"
                                 << "";
  }

  void TitleFollowsTheExecutablesName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(TitleFromExecutable(path.toStdString())), title);
  }

 private:
  std::unique_ptr<TForm1> form_;
};

}  // namespace

// The class is local to this file, so callers get it as a plain QObject, which they own.
std::unique_ptr<QObject> MakeLayoutTest() { return std::make_unique<LayoutTest>(); }

}  // namespace hizuke::test

#include "LayoutTest.moc"
