// SPDX-License-Identifier: MIT
// Both runs started by a real click on a real folder: the progress bar during the run, the
// file list after it, and the error box for a run that stops.
#include <sys/stat.h>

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
#include "tests/support/ProcLocks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"
#include "tests/vcl/qt/UiTests.h"
#include "tests/vcl/qt/WindowFixture.h"

namespace hizuke::test {
namespace {

using test::MessagesIn;

// In the file list's order: by name without regard to case.
const std::vector<std::string> Originals = {"a.jpg", "b.jpg", "DSC00012.JPG"};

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

  // Another run (another window, or the command line) holds the folder when the button is
  // clicked: the click waits for it to end, then runs as usual; it is not lost.
  void AClickWaitsForAnotherRunOnItsFolder() {
    std::unique_ptr<Folder> other = RunTime::Default().OpenFolder(folder_->Path() + "/").Take();
    QVERIFY(other != nullptr && other->TryLockForRun());
    struct stat status {};
    QCOMPARE(stat(folder_->Path().c_str(), &status), 0);
    bool waited = false;
    std::thread otherEnds([&] {
      for (int i = 0; i < 6000 && !(waited = SomeoneWaitsForTheLockOn(status.st_ino)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      other.reset();
    });
    ClickButton(*form_->Button1);
    otherEnds.join();
    QVERIFY2(waited, "the click did not wait for the other run");
    ExpectOneBarPerRenameThenNone(3);
    QCOMPARE(Shown(*form_->FileListBox1), JpegsOnDisk());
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
