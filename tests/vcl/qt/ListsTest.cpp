// SPDX-License-Identifier: MIT
// The drive, folder and file lists bound together, on a real folder tree.
#include <unistd.h>

#include <QComboBox>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include "platform/vcl/qt/QtControls.h"

#include "engine/DatedName.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/ListBox.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/support/Mounts.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/qt/UiTests.h"
#include "tests/vcl/qt/WindowFixture.h"

namespace hizuke::test {
namespace {

int RowOf(const TCustomListBox& list, const std::string& name) {
  const std::vector<std::string> names = Shown(list);
  for (std::size_t row = 0; row < names.size(); ++row) {
    if (names[row] == name) return static_cast<int>(row);
  }
  return -1;
}

struct InkSeen {
  int Lines = 0;       // lines with any ink
  int LongestRun = 0;  // the longest stretch of ink along one line
};

// Ink: pixels well apart from the background, which the right-hand edge shows.
InkSeen InkOf(const QImage& image) {
  const int background = qGray(image.pixel(image.width() - 1, image.height() / 2));
  InkSeen seen;
  for (int y = 0; y < image.height(); ++y) {
    int run = 0;
    bool inked = false;
    for (int x = 0; x < image.width(); ++x) {
      run = std::abs(qGray(image.pixel(x, y)) - background) > 48 ? run + 1 : 0;
      inked = inked || run > 0;
      seen.LongestRun = std::max(seen.LongestRun, run);
    }
    seen.Lines += inked ? 1 : 0;
  }
  return seen;
}

// Chooses the drive of that root in the form's drive box: the folder and file lists must
// open `opened`, and the box show the drive.
void ChooseAndExpect(TForm1& form, const std::string& root, const std::string& opened) {
  TDriveComboBox& combo = *form.DriveComboBox1;
  auto& box = dynamic_cast<QComboBox&>(QtWidgetOf(combo));
  const std::vector<TDrive>& drives = combo.Drives();
  QCOMPARE(box.count(), static_cast<int>(drives.size()));
  const auto drive = std::find_if(drives.begin(), drives.end(),
                                  [&](const TDrive& listed) { return listed.Root == root; });
  QVERIFY2(drive != drives.end(), root.c_str());
  const int row = static_cast<int>(drive - drives.begin());
  combo.ChooseDrive(row);
  QCOMPARE(combo.Drive(), root);
  QCOMPARE(box.currentIndex(), row);
  QCOMPARE(form.DirectoryListBox1->Directory(), opened);
  QCOMPARE(form.FileListBox1->Directory(), opened);
}

class ListsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_ = std::make_unique<TempFolder>();
    folder_->MakeFolder("beta");
    folder_->MakeFolder("Alpha");
    folder_->MakeFolder(".cache");
    const std::string alpha = "Alpha/";
    for (const char* name : {"b.JPG", "A.jpg", ".h.jpg", "c.jpeg", "notes.txt", "写真.jpg"}) {
      folder_->WriteFile(alpha + name, "TimeDate:0\r");
    }
    folder_->MakeFolder(alpha + "x.jpg");
    form_ = ShowFormAt(folder_->Path());
  }
  void cleanup() {
    form_.reset();
    folder_.reset();
  }

  void FolderListShowsThePathDownThenTheSubfolders() {
    TDirectoryListBox& list = *form_->DirectoryListBox1;
    QCOMPARE(list.Directory(), folder_->Path());
    const std::vector<std::string> names = Shown(list);
    QCOMPARE(names.front(), std::string("/"));
    const std::string last = folder_->Path().substr(folder_->Path().rfind('/') + 1);
    QCOMPARE(names[names.size() - 3], last);
    // Subfolders sorted without regard to case; hidden ones left out.
    QCOMPARE(names[names.size() - 2], std::string("Alpha"));
    QCOMPARE(names.back(), std::string("beta"));
    QCOMPARE(ViewOf(list).currentRow(), static_cast<int>(names.size()) - 3);
    QCOMPARE(form_->FileListBox1->Directory(), folder_->Path());
    QVERIFY(Shown(*form_->FileListBox1).empty());
  }

  void SingleClickOnlyHighlights() {
    TDirectoryListBox& list = *form_->DirectoryListBox1;
    const int row = RowOf(list, "Alpha");
    QListWidget& view = ViewOf(list);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualItemRect(view.item(row)).center());
    QCOMPARE(ViewOf(list).currentRow(), row);
    QCOMPARE(list.Directory(), folder_->Path());
    QCOMPARE(form_->FileListBox1->Directory(), folder_->Path());
  }

  void DoubleClickOpensAndTheFileListFollows() {
    TDirectoryListBox& list = *form_->DirectoryListBox1;
    DoubleClickRow(list, RowOf(list, "Alpha"));
    QCOMPARE(list.Directory(), folder_->PathOf("Alpha"));
    QCOMPARE(form_->FileListBox1->Directory(), folder_->PathOf("Alpha"));
    // Ordinary *.jpg files only, in any case, sorted by name: no folder, no hidden file.
    const std::vector<std::string> expected = {"A.jpg", "b.JPG", "写真.jpg"};
    QCOMPARE(Shown(*form_->FileListBox1), expected);
  }

  void EnterOpensTheHighlightedFolder() {
    TDirectoryListBox& list = *form_->DirectoryListBox1;
    QListWidget& view = ViewOf(list);
    view.setFocus();
    view.setCurrentRow(RowOf(list, "beta"));
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(list.Directory(), folder_->PathOf("beta"));
    // Back up the path: the row of the folder above.
    view.setCurrentRow(RowOf(list, folder_->Path().substr(folder_->Path().rfind('/') + 1)));
    QTest::keyClick(&view, Qt::Key_Enter);
    QCOMPARE(list.Directory(), folder_->Path());
  }

  void HiddenFilesAreNotListedYetTheRunRenamesThem() {
    TDirectoryListBox& list = *form_->DirectoryListBox1;
    DoubleClickRow(list, RowOf(list, "Alpha"));
    QCOMPARE(RowOf(*form_->FileListBox1, ".h.jpg"), -1);
    ::rmdir(folder_->PathOf("Alpha/x.jpg").c_str());  // a short-named folder would stop the run
    ClickButton(*form_->Button1);
    int dated = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_->PathOf("Alpha"))) {
      const std::string name = entry.path().filename().string();
      if (IsDatedName(name) && ShortNameOf(name) == ".h.jpg") ++dated;
    }
    QCOMPARE(dated, 1);
  }

  // Only drives of the test's own are chosen: other mounts on the machine may not answer.
  void ChoosingTheCurrentFoldersDriveOpensTheCurrentFolder() {
    const std::string current = RunTime::Default().CurrentDirectory();
    ChooseAndExpect(*form_, DriveRootOf(current), current);
  }

  void ChoosingAnotherDriveOpensItsRoot() {
    TestMount mount(FileSystemKind::Bindfs);
    if (!mount.Mounted()) QSKIP(mount.WhyNot().c_str());
    TForm1 form;
    ChooseAndExpect(form, mount.Path(), mount.Path());
    const std::string current = RunTime::Default().CurrentDirectory();
    ChooseAndExpect(form, DriveRootOf(current), current);
  }

  // The file list's rows are 13 pixels high: the whole of every glyph must show in them, the
  // "_" that marks a last-write time and the dots of "Ü" in particular. The row is drawn as
  // the list draws it, and the same text in the row's font with nothing to cut it off: both
  // must ink as many lines.
  void RowsShowTheirGlyphsWhole() {
    const std::string name = "Ü_____.jpg";
    folder_->MakeFolder("rows");
    folder_->WriteFile("rows/" + name, "x");
    QVERIFY(form_->DirectoryListBox1->SetDirectory(folder_->PathOf("rows")));
    QListWidget& view = ViewOf(*form_->FileListBox1);
    QCOMPARE(Shown(*form_->FileListBox1), std::vector<std::string>{name});
    const QRect row = view.visualItemRect(view.item(0));
    QCOMPARE(row.height(), FileRowHeight);
    const QImage drawn = view.viewport()->grab(row).toImage();

    const QFont font = RowFont(view.font(), FileRowHeight);
    QImage free(row.width(), 4 * FileRowHeight, QImage::Format_RGB32);
    free.fill(view.palette().color(QPalette::Base));
    QPainter painter(&free);
    painter.setFont(font);
    painter.setPen(view.palette().color(QPalette::Text));
    painter.drawText(QPoint(4, 2 * FileRowHeight), QString::fromStdString(name));
    painter.end();

    const InkSeen inRow = InkOf(drawn);
    const InkSeen unclipped = InkOf(free);
    QCOMPARE(inRow.Lines, unclipped.Lines);
    // Five "_" side by side make one line of ink several characters long.
    QVERIFY2(inRow.LongestRun >= 12, qPrintable(QString("longest ink %1").arg(inRow.LongestRun)));
  }

  // The lists' order: by name without regard to ASCII case, then by bytes; a name that
  // begins another comes first, and bytes beyond ASCII after it.
  void NamesAreOrderedByFoldedNameThenBytes() {
    const std::vector<std::pair<std::string, std::string>> ordered = {
        {"a.jpg", "B.jpg"}, {"B.jpg", "b.jpg"}, {"ab", "abc"}, {"AB", "abc"},
        {"_x", "ax"},       {"a", "Z"},         {"z", "\xE5"}, {"", "a"},
    };
    for (const auto& [first, second] : ordered) {
      QVERIFY2(NameLess(first, second), (first + " < " + second).c_str());
      QVERIFY2(!NameLess(second, first), (second + " < " + first).c_str());
    }
    QVERIFY(!NameLess("same", "same"));
  }

  void ListsStartAtTheProcesssCurrentFolder() {
    const std::string current = RunTime::Default().CurrentDirectory();
    TForm1 form;
    QCOMPARE(form.DirectoryListBox1->Directory(), current);
    QCOMPARE(form.FileListBox1->Directory(), current);
    QVERIFY(!form.DriveComboBox1->Drive().empty());
    QCOMPARE(current.rfind(form.DriveComboBox1->Drive(), 0), std::size_t{0});
  }

 private:
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace

std::unique_ptr<QObject> MakeListsTest() { return std::make_unique<ListsTest>(); }

}  // namespace hizuke::test

#include "ListsTest.moc"
