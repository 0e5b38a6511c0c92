// SPDX-License-Identifier: MIT
// The window as designed: size, frame, placement, controls, fonts, tab order, caption and
// picture.
#include <QAbstractButton>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <set>

#include "hizuke/Config.h"
#include "platform/vcl/Application.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/vcl/qt/UiTests.h"
#include "tests/vcl/qt/WindowFixture.h"

namespace hizuke::test {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A form of its own class built from a design: TForm1's handlers are none of its members.
class DesignedForm : public TForm {
 public:
  explicit DesignedForm(const TFormDesign& design) { Load(design); }
};

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { form_ = ShowFormAt(RunTime::Default().CurrentDirectory()); }
  void cleanup() { form_.reset(); }

  void ClientAreaIsFixedAt602By396() {
    const QSize designed(DesignedClientWidth, DesignedClientHeight);
    QCOMPARE(window().size(), designed);
    QCOMPARE(window().minimumSize(), designed);
    QCOMPARE(window().maximumSize(), designed);
    QCOMPARE(form_->ClientWidth(), 602);
    QCOMPARE(form_->ClientHeight(), 396);
  }

  void FrameIsADialogWithoutMinimiseOrMaximise() {
    const Qt::WindowFlags flags = window().windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  void OpensCentredWhereverItWasPlaced() {
    auto form = std::make_unique<TForm1>();
    QWidget& window = WindowOf(*form);
    window.move(3, 5);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    const QPoint offset = window.frameGeometry().center() - screenCentre;
    QVERIFY2(offset.manhattanLength() <= 1, "the window is not centred on its screen");
  }

  void ControlsSitWhereDesigned() {
    for (const ExpectedControl& expected : ExpectedControls) {
      const QByteArray name(expected.Name.data(), static_cast<qsizetype>(expected.Name.size()));
      TControl* control = form_->FindControl(expected.Name);
      QVERIFY2(control != nullptr, name);
      QVERIFY2(IsOfClass(*control, expected.ClassName), name);
      const QWidget& widget = QtWidgetOf(*control);
      QCOMPARE(widget.parentWidget(), &window());
      QCOMPARE(widget.geometry(),
               QRect(expected.Left, expected.Top, expected.Width, expected.Height));
      QCOMPARE(widget.font().family(), Text(DesignedFace));
      QCOMPARE(widget.font().pixelSize(), expected.FontHeight);
      QCOMPARE(widget.font().bold(), expected.BoldItalic);
      QCOMPARE(widget.font().italic(), expected.BoldItalic);
      if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
        QCOMPARE(button->text(), Text(expected.Caption));
    }
  }

  void WindowFontIsTheJapaneseGothicAt16Pixels() {
    QCOMPARE(window().font().family(), Text(DesignedFace));
    QCOMPARE(window().font().pixelSize(), DesignedFormFontHeight);
    // The designed face is a Windows one; it must land on a Japanese face that is installed.
    // In a Japanese locale the faces go by their Japanese names.
    const std::set<QString> gothic = {"IPAGothic", "Noto Sans CJK JP", "VL Gothic",
                                      QString::fromUtf8("IPAゴシック"),
                                      QString::fromUtf8("VL ゴシック")};
    const QString face = QFontInfo(window().font()).family();
    QVERIFY2(gothic.count(face) == 1, qPrintable("resolved to " + face));
  }

  void ListRowsHaveTheirDesignedHeights() {
    QCOMPARE(form_->DirectoryListBox1->ItemHeight(), DirectoryRowHeight);
    QCOMPARE(form_->FileListBox1->ItemHeight(), FileRowHeight);
    QListWidget& folders = ViewOf(*form_->DirectoryListBox1);
    QVERIFY(folders.count() > 0);
    QCOMPARE(folders.visualItemRect(folders.item(0)).height(), DirectoryRowHeight);
  }

  void TabOrderFollowsTheDesign() {
    QWidget* at = &QtWidgetOf(*form_->FindControl(ExpectedTabOrder.front()));
    for (std::size_t i = 1; i < ExpectedTabOrder.size(); ++i) {
      do at = at->nextInFocusChain();
      while (!(at->focusPolicy() & Qt::TabFocus));
      QCOMPARE(at->objectName(), Text(ExpectedTabOrder[i]));
    }
    QCOMPARE(QtWidgetOf(*form_->Image1).focusPolicy(), Qt::NoFocus);
  }

  void CaptionIsTheBannerFourSpacesApart() {
    QCOMPARE(window().windowTitle(), QString::fromStdString(ExpectedCaption()));
    QCOMPARE(QString::fromStdString(CaptionBanner("")),
             QString("hizuke " HIZUKE_VERSION "    Dated names for JPEG files"));
    QCOMPARE(QString::fromStdString(CaptionBanner("a@b.example")),
             QString("hizuke " HIZUKE_VERSION "    Dated names for JPEG files    a@b.example"));
  }

  void PictureIsTheSixteenColourIconWithAMask() {
    const QImage shown = dynamic_cast<QLabel&>(QtWidgetOf(*form_->Image1))
                             .pixmap()
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const QImage icon = QImage(":/hizuke/hizuke.xpm").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(shown, icon);
    QVERIFY(!window().windowIcon().isNull());
    QCOMPARE(window().windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             icon);
    std::set<QRgb> colours;
    int transparent = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QRgb pixel = icon.pixel(x, y);
        if (qAlpha(pixel) == 0)
          ++transparent;
        else
          colours.insert(pixel);
        QVERIFY(qAlpha(pixel) == 0 || qAlpha(pixel) == 255);
      }
    }
    QVERIFY(transparent > 0);
    QVERIFY(colours.size() <= 15);  // with the mask, 16 in all
  }

  void InstalledIconIsTheSamePicture() {
    // Premultiplied, so that transparent pixels compare equal whatever colour they carry.
    const auto format = QImage::Format_ARGB32_Premultiplied;
    const QImage installed = QImage(HIZUKE_SOURCE_DIR "/app/hizuke.png").convertToFormat(format);
    const QImage icon = QImage(":/hizuke/hizuke.xpm").convertToFormat(format);
    QCOMPARE(installed, icon);
    // The Windows program's icon: a 4-bit icon of the same picture first, then the desktop
    // icon's renderings of it for the sizes Windows shows above 100%, byte for byte.
    QFile file(HIZUKE_SOURCE_DIR "/app/hizuke.ico");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() > 40);
    QCOMPARE(int(bytes[4]), 6);                // six pictures
    QCOMPARE(int(bytes[6]), 32);               // the first 32 pixels wide
    QCOMPARE(int(bytes[6 + 16 * 6 + 14]), 4);  // of 4 bits a pixel
    QCOMPARE(QImage::fromData(bytes, "ICO").convertToFormat(format), icon);
    const auto word = [&](int at) {
      return quint32(quint8(bytes[at])) | quint8(bytes[at + 1]) << 8;
    };
    const auto dword = [&](int at) { return word(at) | word(at + 2) << 16; };
    const int sizes[] = {16, 24, 48, 64, 256};
    for (int i = 1; i < 6; ++i) {
      const int entry = 6 + 16 * i;
      const int size = sizes[i - 1];
      QCOMPARE(int(quint8(bytes[entry])), size % 256);
      QFile png(QString(HIZUKE_SOURCE_DIR "/packaging/icons/%1x%1/hizuke.png").arg(size));
      QVERIFY(png.open(QIODevice::ReadOnly));
      QCOMPARE(bytes.mid(qsizetype(dword(entry + 12)), qsizetype(dword(entry + 8))), png.readAll());
    }
  }

  void CloseButtonShowsTheCloseGlyph() {
    QVERIFY(!dynamic_cast<QAbstractButton&>(QtWidgetOf(*form_->BitBtn1)).icon().isNull());
  }

  // Settings the layout format has no property for are listed once; any other is an error.
  void MisspeltDesignedSettingIsAnError() {
    TFormDesign design = Form1Design();
    design.Connections.clear();
    DesignedForm right(design);
    QVERIFY(right.FindControl<TFileListBox>("FileListBox1") != nullptr);
    for (TControlDesign& control : design.Controls) {
      if (control.Name != "FileListBox1") continue;
      for (auto& [name, value] : control.Settings) {
        if (name == "ItemHeight") name = "ItemHieght";
      }
    }
    QVERIFY_THROWS_EXCEPTION(EDesignError, DesignedForm{design});
  }

  // Each toolkit makes only the classes of its table; a class the table lacks is no control.
  void ControlOfAnUnknownClassIsADesignError() {
    TFormDesign design = Form1Design();
    design.Connections.clear();
    for (TControlDesign& control : design.Controls) {
      if (control.Name == "Button2") control.ClassName = "TButon";
    }
    try {
      DesignedForm form(design);
      QFAIL("a form was made with a control of no class");
    } catch (const EDesignError& error) {
      QCOMPARE(QString::fromStdString(error.Message()), "Button2: no control class TButon");
    }
  }

  // Each event is bound to a member of its sender's class; a sender of another class, or
  // none, is a design error, not a handler put into the wrong object.
  void EventsAreBoundOnTheirSendersClass() {
    TFormDesign design = Form1Design();
    for (TConnectionDesign& connection : design.Connections) {
      connection.Handler = [](TForm&) -> TNotifyEvent { return [](TObject*) {}; };
    }
    DesignedForm bound(design);
    QVERIFY(bound.OnCreate);
    QVERIFY(bound.FindControl<TButton>("Button1")->OnClick);
    QVERIFY(bound.FindControl<TButton>("Button2")->OnClick);
    QVERIFY(!bound.FindControl<TBitBtn>("BitBtn1")->OnClick);
    QCOMPARE(design.Connections.front().Sender, std::string("Form1"));
    for (const char* sender : {"Button1", "Button9"}) {
      TFormDesign moved = design;
      moved.Connections.front().Sender = sender;  // the form's Create event
      QVERIFY_THROWS_EXCEPTION(EDesignError, DesignedForm{moved});
    }
  }

  // The design binds its handlers to members of TForm1: a form of another class has none.
  void HandlersOfAnotherFormClassAreADesignError() {
    QVERIFY_THROWS_EXCEPTION(EDesignError, DesignedForm{Form1Design()});
  }

  void TitleFollowsTheExecutablesName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("dotted upper case") << "C:\\TOOLS\\TOOL.V2.EXE"
                                       << "Tool";
    QTest::newRow("plain") << "/usr/bin/hizuke"
                           << "hizuke";
    QTest::newRow("first kept") << "HiZuke"
                                << "Hizuke";
    QTest::newRow("leading dot") << ".hidden"
                                 << "";
  }

  void TitleFollowsTheExecutablesName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(TitleFromExecutable(path.toStdString())), title);
  }

 private:
  QWidget& window() const { return WindowOf(*form_); }

  std::unique_ptr<TForm1> form_;
};

}  // namespace

std::unique_ptr<QObject> MakeLayoutTest() { return std::make_unique<LayoutTest>(); }

}  // namespace hizuke::test

#include "LayoutTest.moc"
