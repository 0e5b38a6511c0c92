// SPDX-License-Identifier: MIT
// Both runs started by a real click on a real folder: the progress bar during the run, the
// file list after it, and the error box for a run that stops.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/DatedName.h"
#include "platform/runtime/Language.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/qt/QtProgressBar.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/OtherRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"
#include "tests/vcl/qt/UiTests.h"
#include "tests/vcl/qt/WindowFixture.h"

namespace hizuke::test {
namespace {

using test::MessagesIn;

// In the file list's order: by name without regard to case.
const std::vector<std::string> Originals = {"a.jpg", "b.jpg", "DSC00012.JPG"};

// Counts the paint events a widget gets while it lives.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget& widget) : Widget(widget) { Widget.installEventFilter(this); }
  ~PaintCounter() override { Widget.removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
  QWidget& Widget;
  int Paints = 0;
};

class RunsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_ = std::make_unique<TempFolder>();
    folder_->WriteFile("DSC00012.JPG", "\xFF\xD8 TimeDate:924080700\r\n");
    folder_->WriteFile("a.jpg", "\xFF\xD8 no tag");
    folder_->WriteFile("b.jpg", "\xFF\xD8 TimeDate:0\r");
    folder_->WriteFile("notes.txt", "not a picture");
    form_ = ShowFormAt(folder_->Path());
    watcher_ = std::make_unique<RenameWatcher>(
        [this] { sightings_.push_back(LookAtProgressBars(*form_)); });
    form_->SetFiles(*watcher_);
  }
  void cleanup() {
    form_.reset();
    watcher_.reset();
    folder_.reset();
    sightings_.clear();
  }

  void ShortToLongShowsProgressThenTheNewNames() {
    QCOMPARE(Shown(*form_->FileListBox1), Originals);
    ClickButton(*form_->Button1);
    ExpectOneBarPerRenameThenNone(3);
    const std::vector<std::string> shown = Shown(*form_->FileListBox1);
    QCOMPARE(shown.size(), std::size_t{3});
    std::vector<std::string> shortNames;
    for (const std::string& name : shown) {
      QVERIFY2(IsDatedName(name), name.c_str());
      shortNames.push_back(ShortNameOf(name));
    }
    std::sort(shortNames.begin(), shortNames.end(), NameLess);
    QCOMPARE(shortNames, Originals);
    QCOMPARE(shown, JpegsOnDisk());
  }

  void LongToShortGivesTheShortNamesBack() {
    ClickButton(*form_->Button1);
    sightings_.clear();
    ClickButton(*form_->Button2);
    ExpectOneBarPerRenameThenNone(3);
    QCOMPARE(Shown(*form_->FileListBox1), Originals);
    QCOMPARE(folder_->ReadFile("DSC00012.JPG"), std::string("\xFF\xD8 TimeDate:924080700\r\n"));
  }

  // The window keeps its own sources, selection and names, whatever the command line takes:
  // the last-write time of a picture that has only EXIF, the *.jpg names of at most 12 bytes,
  // each file alone, and the dates taken off those files only.
  void TheWindowKeepsItsSourcesSelectionAndNames() {
    const std::vector<std::string> others = {"DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp",
                                             "photo.jpeg", "IMG_20240615_143210.jpg"};
    folder_->WriteFile("DSC0001.JPG", CameraJpeg("2024:06:10 09:07:31"));
    for (const std::string& name : others)
      folder_->WriteFile(name, CameraJpeg("2024:06:10 09:07:31"));
    for (const std::string& name : folder_->Names()) {
      folder_->SetLastWrite(name, LocalTime(2024, 7, 1, 20, 15, 0));
    }
    ClickButton(*form_->Button1);
    QVERIFY(folder_->Exists("2024-07-01 20;15_DSC0001.JPG"));
    for (const std::string& name : others) QVERIFY2(folder_->Exists(name), name.c_str());
    ClickButton(*form_->Button2);
    QVERIFY(folder_->Exists("DSC0001.JPG"));
    for (const std::string& name : others) QVERIFY2(folder_->Exists(name), name.c_str());
    QCOMPARE(folder_->Names().size(), others.size() + Originals.size() + 2);
  }

  // Another run (another window, or the command line) holds the folder when the button is
  // clicked: a box of the window's says what the click waits for, naming the folder, while
  // the window goes on painting and takes no other command. Once the other run ends, the
  // click runs as usual; it is not lost.
  void AClickOnAHeldFolderWaitsInABoxThenRuns() {
    OtherRun other(folder_->Path());
    QVERIFY(other.Holds());
    bool secondClick = false;
    form_->Button2->OnClick = [&](TObject*) { secondClick = true; };
    QStringList labels;
    int paints = 0;
    const auto shown = WhenWaitBoxShows(*form_, [&](QDialog& box) {
      labels = LabelsOf(box);
      ClickButton(*form_->Button2);
      QWidget& files = *ViewOf(*form_->FileListBox1).viewport();
      const PaintCounter counter(files);
      files.update();
      QTest::qWait(200);
      paints = counter.Paints;
      other.EndIn(std::chrono::milliseconds(300));
    });
    ClickButton(*form_->Button1);
    QVERIFY(shown->Shown && !shown->Stuck);
    QCOMPARE(labels,
             QStringList({QString::fromUtf8("このフォルダーでの別の実行が終わるのを待っています:"),
                          QString::fromStdString(folder_->Path())}));
    QVERIFY2(paints > 0, "the window did not paint while it waited");
    QVERIFY2(!secondClick, "a click on another button was taken during the wait");
    QCOMPARE(WaitBoxOf(*form_), nullptr);
    ExpectOneBarPerRenameThenNone(3);
    QCOMPARE(Shown(*form_->FileListBox1), JpegsOnDisk());
  }

  // Escape in the box, its Cancel button, or Escape in the window gives the wait up: that
  // click renames nothing, the list is read again, and the focus is where it was. The next
  // click, once the other run has ended, runs.
  void CancellingTheWaitRenamesNothing() {
    const std::vector<std::function<void(QDialog&)>> cancels = {
        [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QDialog& box) {
          for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) button->click();
        },
        [this](QDialog&) { QTest::keyClick(&WindowOf(*form_), Qt::Key_Escape); },
    };
    for (const auto& cancel : cancels) {
      const OtherRun other(folder_->Path());
      QVERIFY(other.Holds());
      folder_->WriteFile("new.jpg", "");  // listed once the list is read again
      const auto shown = WhenWaitBoxShows(*form_, cancel);
      FocusOn(*form_->Button1);
      ClickButton(*form_->Button1);
      QVERIFY(shown->Shown && !shown->Stuck);
      QCOMPARE(WaitBoxOf(*form_), nullptr);
      QVERIFY(sightings_.empty());
      QCOMPARE(Shown(*form_->FileListBox1), JpegsOnDisk());
      const std::vector<std::string> names = JpegsOnDisk();
      QVERIFY(std::none_of(names.begin(), names.end(), IsDatedName));
      QTRY_COMPARE(QApplication::focusWidget(), &QtWidgetOf(*form_->Button1));
      ::unlink(folder_->PathOf("new.jpg").c_str());
    }
    ClickButton(*form_->Button1);
    ExpectOneBarPerRenameThenNone(3);
  }

  // The window can be closed at any moment of the wait: by Alt+C in the box or in the
  // window, by its End button and by its close box. The click renames nothing and no run
  // follows.
  void ClosingTheWindowEndsTheWait() {
    const std::vector<std::function<void(QDialog&)>> closings = {
        [](QDialog& box) { QTest::keyClick(&box, Qt::Key_C, Qt::AltModifier); },
        [this](QDialog&) { QTest::keyClick(&WindowOf(*form_), Qt::Key_C, Qt::AltModifier); },
        [this](QDialog&) { ClickButton(*form_->BitBtn1); },
        [this](QDialog&) { WindowOf(*form_).close(); },
    };
    for (const auto& closing : closings) {
      if (!WindowOf(*form_).isVisible()) {
        WindowOf(*form_).show();
        QVERIFY(QTest::qWaitForWindowExposed(&WindowOf(*form_)));
      }
      const OtherRun other(folder_->Path());
      QVERIFY(other.Holds());
      const auto shown = WhenWaitBoxShows(*form_, closing);
      ClickButton(*form_->Button1);
      QVERIFY(shown->Shown && !shown->Stuck);
      QVERIFY2(!WindowOf(*form_).isVisible(), "the window is still open");
      QCOMPARE(WaitBoxOf(*form_), nullptr);
      QVERIFY(sightings_.empty());
      QCOMPARE(JpegsOnDisk(), Originals);
    }
  }

  // In Japanese the box speaks Japanese; elsewhere English.
  void TheWaitBoxSpeaksTheUsersLanguage() {
    const struct {
      const char* locale;
      const char *text, *cancel;
    } cases[] = {
        {"ja_JP.UTF-8", "このフォルダーでの別の実行が終わるのを待っています:", "キャンセル"},
        {"en_US.UTF-8", "Waiting for another run on this folder to end:", "Cancel"},
    };
    for (const auto& c : cases) {
      const MessagesIn language(c.locale);
      QVERIFY2(language.Taken(), c.locale);
      const OtherRun other(folder_->Path());
      QVERIFY(other.Holds());
      QStringList labels, buttons;
      const auto shown = WhenWaitBoxShows(*form_, [&](QDialog& box) {
        labels = LabelsOf(box);
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
          buttons.push_back(button->text());
        QTest::keyClick(&box, Qt::Key_Escape);
      });
      ClickButton(*form_->Button1);
      QVERIFY(shown->Shown && !shown->Stuck);
      QCOMPARE(labels.value(0), QString::fromUtf8(c.text));
      QCOMPARE(buttons, QStringList{QString::fromUtf8(c.cancel)});
    }
  }

  void RunThatSelectsNothingShowsNoBarAndRereads() {
    folder_->WriteFile("c.jpg", "");  // appears only once the list is re-read
    ClickButton(*form_->Button2);
    QVERIFY(sightings_.empty());
    QCOMPARE(LookAtProgressBars(*form_).Count, 0);
    QCOMPARE(Shown(*form_->FileListBox1).size(), std::size_t{4});
  }

  void FileThatCannotBeOpenedShowsTheErrorBox() {
    folder_->MakeFolder("x.jpg");
    const std::vector<std::string> order = folder_->NamesInDirectoryOrder();
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    const auto answered = AnswerNextMessageBox([&](QWidget& widget) {
      auto& box = static_cast<QMessageBox&>(widget);
      title = box.windowTitle();
      text = box.text();
      icon = box.icon();
      buttons = box.standardButtons();
      // The bar has gone and the list has been re-read before the box shows.
      sightings_.push_back(LookAtProgressBars(*form_));
    });
    ClickButton(*form_->Button1);
    QVERIFY(*answered);
    QCOMPARE(title, QString::fromStdString(Application->Title()));
    const std::string path = folder_->PathOf("x.jpg");
    QCOMPARE(text, QString::fromUtf8("ﾌｧｲﾙ " + path + " は開けません."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(sightings_.back().Count, 0);
    QCOMPARE(LookAtProgressBars(*form_).Count, 0);

    // Files found before the folder were renamed and stay so; the rest were not touched.
    bool reached = false;
    for (const std::string& name : order) {
      if (name == "x.jpg") {
        reached = true;
        continue;
      }
      if (name == "notes.txt") continue;
      const bool renamedNow = !folder_->Exists(name);
      QCOMPARE(renamedNow, !reached);
    }
    QVERIFY(folder_->Exists("x.jpg"));
    QCOMPARE(Shown(*form_->FileListBox1), JpegsOnDisk());
    // The window goes on: the next run works.
    ::rmdir(folder_->PathOf("x.jpg").c_str());
    ClickButton(*form_->Button1);
    for (const std::string& name : Shown(*form_->FileListBox1)) QVERIFY(IsDatedName(name));
  }

  // Once the error box has gone, the control that had the focus has it again: Space presses
  // the button once more, and Tab goes on from it.
  void FocusGoesBackWhereItWasAfterTheErrorBox() {
    folder_->MakeFolder("x.jpg");
    for (TControl* control : std::vector<TControl*>{form_->Button1, form_->FileListBox1}) {
      FocusOn(*control);
      const auto answered = AnswerNextMessageBox([](QWidget&) {});
      if (control == form_->Button1) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      } else {
        form_->Button1->Clicked();
      }
      QVERIFY(*answered);
      QTRY_COMPARE(QApplication::focusWidget(), &QtWidgetOf(*control));
    }
  }

  // A tag value with no CR or NUL runs to the end of the file: the box quotes its start.
  void ErrorBoxQuotesALongTagValueByItsStart() {
    folder_->WriteFile("v.jpg", "TimeDate:" + std::string(300'000, '5'));
    QString text;
    const auto answered = AnswerNextMessageBox(
        [&](QWidget& widget) { text = static_cast<QMessageBox&>(widget).text(); });
    ClickButton(*form_->Button1);
    QVERIFY(*answered);
    QCOMPARE(text, QString::fromUtf8("'" + std::string(64, '5') + "...' は整数ではありません."));
  }

  // In another language the box shows the same messages in English, with its full stop; a
  // tag value that is no text is shown escaped, in every language.
  void ErrorBoxSpeaksTheUsersLanguage() {
    const struct {
      const char* locale;
      std::string open, value;
    } cases[] = {
        {"en_US.UTF-8", "Cannot open file %s.", "'12\\x1B[2J\\xFF' is not a whole number."},
        {"C", "Cannot open file %s.", "'12\\x1B[2J\\xFF' is not a whole number."},
        {"ja_JP.UTF-8", "ﾌｧｲﾙ %s は開けません.", "'12\\x1B[2J\\xFF' は整数ではありません."},
    };
    for (const auto& c : cases) {
      const MessagesIn language(c.locale);
      QVERIFY2(language.Taken(), c.locale);
      const std::string path = folder_->PathOf("x.jpg");
      folder_->MakeFolder("x.jpg");
      QCOMPARE(TextOfNextErrorBox(), QString::fromStdString(FormatText(c.open, {path})));
      ::rmdir(path.c_str());
      folder_->WriteFile("v.jpg", "TimeDate:12\x1B[2J\xFF\r");
      QCOMPARE(TextOfNextErrorBox(), QString::fromUtf8(c.value));
      ::unlink(folder_->PathOf("v.jpg").c_str());
      ClickButton(*form_->Button2);
    }
  }

  // A right-to-left override in a name or a tag value would turn the box's text around; it
  // is shown escaped, as its bytes, in every language.
  void ErrorBoxEscapesFormatCharacters() {
    const std::string override = "\xE2\x80\xAE";  // U+202E
    const std::string shown = "\\xE2\\x80\\xAE";
    const struct {
      const char* locale;
      std::string open, value;
    } cases[] = {
        {"en_US.UTF-8", "Cannot open file %s.", "'1" + shown + "2' is not a whole number."},
        {"ja_JP.UTF-8", "ﾌｧｲﾙ %s は開けません.", "'1" + shown + "2' は整数ではありません."},
    };
    for (const auto& c : cases) {
      const MessagesIn language(c.locale);
      QVERIFY2(language.Taken(), c.locale);
      folder_->MakeFolder("x" + override + ".jpg");
      const std::string path = folder_->PathOf("x") + shown + ".jpg";
      QCOMPARE(TextOfNextErrorBox(), QString::fromStdString(FormatText(c.open, {path})));
      ::rmdir(folder_->PathOf("x" + override + ".jpg").c_str());
      folder_->WriteFile("v.jpg", "TimeDate:1" + override + "2\r");
      QCOMPARE(TextOfNextErrorBox(), QString::fromStdString(c.value));
      ::unlink(folder_->PathOf("v.jpg").c_str());
      ClickButton(*form_->Button2);
    }
  }

  void ProgressBarEndsFullAndIsNeverAheadOfTheWork() {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();  // a hidden widget's resize reaches no one until it is shown
    QtProgressBar bar(&owner);
    bar.SetAlign(TAlign::alBottom);
    bar.SetMax(5001);
    bar.SetStep(1);
    int repaints = 0;
    for (int done = 1; done <= 5001; ++done) {
      const int shown = bar.value();
      bar.StepIt();
      if (bar.value() != shown) ++repaints;
      QCOMPARE(bar.Position(), done);
      QVERIFY(bar.value() <= bar.Position());
    }
    QCOMPARE(bar.value(), 5001);
    QVERIFY(repaints >= 1 && repaints <= 300);  // at most once per pixel of its width
    owner.resize(500, 250);
    const int height = bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QCOMPARE(bar.geometry(), QRect(0, 250 - height, 500, height));
  }

 private:
  // Clicks "Short to Long" and gives the text of the error box it brings.
  QString TextOfNextErrorBox() {
    QString text;
    const auto answered = AnswerNextMessageBox(
        [&](QWidget& widget) { text = static_cast<QMessageBox&>(widget).text(); });
    ClickButton(*form_->Button1);
    if (!*answered) return "no error box";
    return text;
  }

  void ExpectOneBarPerRenameThenNone(int count) {
    QCOMPARE(static_cast<int>(sightings_.size()), count);
    const int height = WindowOf(*form_).style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int i = 0; i < count; ++i) {
      const BarSighting& seen = sightings_[static_cast<std::size_t>(i)];
      QCOMPARE(seen.Count, 1);
      QCOMPARE(seen.Min, 0);
      QCOMPARE(seen.Max, count);
      QCOMPARE(seen.Position, i);
      QVERIFY(seen.Visible);
      QCOMPARE(seen.Geometry, QRect(0, 396 - height, 602, height));
    }
    QCOMPARE(LookAtProgressBars(*form_).Count, 0);
  }

  // The window active, and the control with the keyboard's focus.
  void FocusOn(const TControl& control) {
    QWidget& widget = QtWidgetOf(control);
    WindowOf(*form_).activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&WindowOf(*form_)));
    widget.setFocus();
    QCOMPARE(QApplication::focusWidget(), &widget);
  }

  std::vector<std::string> JpegsOnDisk() const {
    std::vector<std::string> names;
    for (const std::string& name : folder_->Names()) {
      const bool text = name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
      if (!text && !std::filesystem::is_directory(folder_->PathOf(name))) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NameLess);
    return names;
  }

  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<RenameWatcher> watcher_;
  std::vector<BarSighting> sightings_;
};

}  // namespace

std::unique_ptr<QObject> MakeRunsTest() { return std::make_unique<RunsTest>(); }

}  // namespace hizuke::test

#include "RunsTest.moc"
