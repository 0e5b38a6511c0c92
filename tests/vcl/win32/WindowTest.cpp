// SPDX-License-Identifier: MIT
// The window over Win32, as hizuke.exe builds it, driven through window messages under Wine:
// the designed layout, the lists on a real folder, both runs, the error box and closing.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>

#include "engine/DatedName.h"
#include "hizuke/Config.h"
#include "platform/runtime/Messages.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/win32/Win32Controls.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

std::string Ansi(std::string_view utf8) { return InPlatformCodePage(utf8); }

// The client area's centre on the screen, and the work area's.
POINT Centre(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(WindowTest, FixedDialogFrameWithTheDesignedClientAreaCentred) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  const HWND window = WindowOf(*form);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, DesignedClientWidth);
  EXPECT_EQ(client.bottom, DesignedClientHeight);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
  RECT frame{}, work{};
  GetWindowRect(window, &frame);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Both centres are halved in whole pixels, and centring a frame can round as well, hence the
  // pixel of tolerance.
  EXPECT_NEAR(Centre(frame).x, Centre(work).x, 1);
  EXPECT_NEAR(Centre(frame).y, Centre(work).y, 1);
  EXPECT_EQ(TextOf(window), ExpectedCaption());
}

TEST(WindowTest, ControlsSitWhereDesignedInTheJapaneseFont) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  for (const ExpectedControl& expected : ExpectedControls) {
    SCOPED_TRACE(std::string(expected.Name));
    const TControl* control = form->FindControl(expected.Name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsOfClass(*control, expected.ClassName));
    const HWND handle = HandleOf(*control);
    EXPECT_EQ(GetParent(handle), WindowOf(*form));
    const RECT place = PlaceOf(handle);
    EXPECT_EQ(place.left, expected.Left);
    EXPECT_EQ(place.top, expected.Top);
    EXPECT_EQ(place.right - place.left, expected.Width);
    EXPECT_EQ(place.bottom - place.top, expected.Height);
    // A picture has no text, and its Win32 control keeps no font.
    if (expected.ClassName == "TImage") continue;
    const auto font = reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0));
    LOGFONTA design{};
    ASSERT_EQ(GetObjectA(font, sizeof design, &design), static_cast<int>(sizeof design));
    EXPECT_EQ(design.lfFaceName, Ansi(DesignedFace));
    EXPECT_EQ(design.lfCharSet, SHIFTJIS_CHARSET);
    // A negative height asks for the height of the characters without the internal leading; a
    // positive one would mean the whole cell.
    EXPECT_EQ(design.lfHeight, -expected.FontHeight);
    EXPECT_EQ(design.lfWeight >= FW_BOLD, expected.BoldItalic);
    EXPECT_EQ(design.lfItalic != 0, expected.BoldItalic);
    if (!expected.Caption.empty()) {
      EXPECT_EQ(TextOf(handle), expected.Caption);
    }
  }
  EXPECT_EQ(SendMessageA(HandleOf(*form->DirectoryListBox1), LB_GETITEMHEIGHT, 0, 0),
            DirectoryRowHeight);
  EXPECT_EQ(SendMessageA(HandleOf(*form->FileListBox1), LB_GETITEMHEIGHT, 0, 0), FileRowHeight);
  EXPECT_NE(SendMessageA(HandleOf(*form->Image1), STM_GETICON, 0, 0), 0);
}

TEST(WindowTest, TabGoesThroughTheControlsInTheDesignedOrder) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  const HWND window = WindowOf(*form);
  HWND at = HandleOf(*form->FindControl(ExpectedTabOrder.front()));
  // With no control given, the search starts at the window's first tab stop.
  EXPECT_EQ(GetNextDlgTabItem(window, nullptr, FALSE), at);
  for (std::size_t i = 1; i < ExpectedTabOrder.size(); ++i) {
    at = GetNextDlgTabItem(window, at, FALSE);
    EXPECT_EQ(at, HandleOf(*form->FindControl(ExpectedTabOrder[i]))) << ExpectedTabOrder[i];
  }
  EXPECT_FALSE(GetWindowLongPtrA(HandleOf(*form->Image1), GWL_STYLE) & WS_TABSTOP);
}

class WindowOnFolderTest : public ::testing::Test {
 protected:
  // The folder is filled before the form opens on it, so the lists find everything at their first
  // reading. Three pictures hold the same time, one of them hidden; the folders and the text file
  // are there to be left alone.
  void SetUp() override {
    folder_.MakeFolder("Beta");
    folder_.MakeFolder("alpha");
    folder_.MakeFolder("hidden");
    folder_.MakeHidden("hidden");
    folder_.WriteFile(Photo, "\xFF\xD8 TimeDate:924080700\r\n");
    folder_.WriteFile("b.JPG", "\xFF\xD8 TimeDate:924080700\r\n");
    folder_.WriteFile("h.jpg", "\xFF\xD8 TimeDate:924080700\r\n");
    folder_.MakeHidden("h.jpg");
    folder_.WriteFile("notes.txt", "not a picture");
    form_ = ShowFormAt(folder_.Path());
  }

  HWND Folders() const { return HandleOf(*form_->DirectoryListBox1); }
  HWND Files() const { return HandleOf(*form_->FileListBox1); }
  // BM_CLICK is sent, not posted, so the button's handler, with any box it brings up, has ended
  // when this returns.
  void Click(const TButton& button) const { SendMessageA(HandleOf(button), BM_CLICK, 0, 0); }
  // The row with exactly this text, upper and lower case taken as equal, or -1 when the list has
  // none; starting from -1 searches the whole list.
  int RowOf(HWND list, const std::string& text) const {
    return static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str())));
  }

  const std::string Photo = InCodePage932(L"写真.jpg");
  TempFolder folder_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(WindowOnFolderTest, ListsShowThePathTheSubfoldersAndTheOrdinaryJpegs) {
  const std::vector<std::string> folders = RowsOf(Folders());
  // Stops here when rows are missing, since the checks below count back from the end of the list.
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders.front(), folder_.Path().substr(0, 3));  // C:\ .
  // Subfolders sorted without regard to case; the hidden one left out.
  EXPECT_EQ(folders[folders.size() - 2], "alpha");
  // By bytes alone Beta would come before alpha, as capitals sort before small letters.
  EXPECT_EQ(folders.back(), "Beta");
  // The hidden file, the folder and the .txt are not listed; the rest sorted by name.
  EXPECT_EQ(RowsOf(Files()), (std::vector<std::string>{"b.JPG", Photo}));
  EXPECT_EQ(form_->FileListBox1->Directory(), folder_.Path());
}

// The file list's rows are 13 pixels high: the whole of every glyph must show in them, the
// "_" that marks a last-write time in particular. The list draws its row into a bitmap of
// the row's size, and the same text is drawn in the row's font with room to spare: both must
// ink as many lines.
TEST_F(WindowOnFolderTest, RowsShowTheirGlyphsWhole) {
  // Letters with tails, the brackets and the underscore reach the lowest lines of the font, the
  // ones a row too low would cut.
  const std::string name = "2026-12-20 16;17_[" + InCodePage932(L"写真漢ぎ") + "]gjpqy.jpg";
  folder_.WriteFile(name, "x");
  // The form was opened before this file was written, so the list must read the folder again.
  form_->FileListBox1->Reread();
  const int row = RowOf(Files(), name);
  ASSERT_GE(row, 0);
  const int unclipped = InkedLinesOfText(Files(), name, FileRowHeight, DesignedDpi);
  // Guards the comparison below, as two blank drawings would ink equally many lines. For a height
  // of 13, more than 6 must hold ink.
  EXPECT_GT(unclipped, FileRowHeight / 2);
  EXPECT_EQ(InkedLinesOfDrawnRow(Files(), row, FileRowHeight), unclipped);
}

TEST_F(WindowOnFolderTest, DriveBoxListsTheMachinesDrivesAndOpensTheChosenOnesFolder) {
  char roots[512] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof roots, roots);
  std::vector<std::string> drives;
  for (const char* root = roots; root < roots + length && *root != '\0';
       root += std::strlen(root) + 1) {
    drives.push_back(root);
  }
  ASSERT_FALSE(drives.empty());
  const HWND box = HandleOf(*form_->DriveComboBox1);
  ASSERT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(drives.size()));
  for (std::size_t row = 0; row < drives.size(); ++row) {
    char text[300] = {};
    SendMessageA(box, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::string(text).substr(0, 3), drives[row]);
  }
  // The box shows the drive of the folder list's folder.
  const auto shown = SendMessageA(box, CB_GETCURSEL, 0, 0);
  ASSERT_GE(shown, 0);
  EXPECT_EQ(drives[static_cast<std::size_t>(shown)], folder_.Path().substr(0, 3));
  // Choosing a drive opens its current folder, and the file list follows.
  const std::size_t other = drives.size() > 1 && shown == 0 ? 1 : 0;
  char current[MAX_PATH] = {};
  // A drive letter and colon without a backslash mean the current folder on that drive, which this
  // call spells out.
  GetFullPathNameA(drives[other].substr(0, 2).c_str(), MAX_PATH, current, nullptr);
  std::string expected = current;
  if (expected.size() > 3 && expected.back() == '\\') expected.pop_back();
  SendMessageA(box, CB_SETCURSEL, other, 0);
  // CB_SETCURSEL sends the parent no notification, so the one a user's choice would bring is sent
  // by hand.
  SendMessageA(WindowOf(*form_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), expected);
  EXPECT_EQ(form_->FileListBox1->Directory(), expected);
  EXPECT_EQ(form_->DriveComboBox1->Drive(), drives[other]);
}

TEST_F(WindowOnFolderTest, DoubleClickAndEnterOpenAFolder) {
  const HWND window = WindowOf(*form_);
  SendMessageA(Folders(), LB_SETCURSEL, RowOf(Folders(), "alpha"), 0);
  // A list tells its parent of a double click with this notification; sending it directly tests
  // what the window makes of it, without mouse messages.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Folders()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(Folders()));
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), folder_.PathOf("alpha"));
  EXPECT_EQ(form_->FileListBox1->Directory(), folder_.PathOf("alpha"));
  EXPECT_TRUE(RowsOf(Files()).empty());
  // Back up one folder with Enter.
  const std::string up = folder_.Path().substr(folder_.Path().rfind('\\') + 1);
  SendMessageA(Folders(), LB_SETCURSEL, RowOf(Folders(), up), 0);
  SendMessageA(Folders(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), folder_.Path());
  EXPECT_EQ(RowsOf(Files()), (std::vector<std::string>{"b.JPG", Photo}));
}

TEST_F(WindowOnFolderTest, EachButtonRenamesAndTheOtherRestores) {
  Click(*form_->Button1);
  // 924080700 seconds from the start of 1970 are 10695 days and 32700 seconds: 14 April 1999,
  // 09:05. The time goes in front, and the old name stays whole behind it.
  const std::string dated = "1999-04-14 09;05 ";
  // Ordered by byte: digits, capitals, small letters, then the bytes above ASCII that start Photo.
  EXPECT_EQ(folder_.Names(),
            (std::vector<std::string>{dated + "b.JPG", dated + "h.jpg", dated + Photo, "Beta",
                                      "alpha", "hidden", "notes.txt"}));
  // The hidden file was renamed too, and is still not listed.
  EXPECT_EQ(RowsOf(Files()), (std::vector<std::string>{dated + "b.JPG", dated + Photo}));
  Click(*form_->Button2);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Beta", "alpha", "b.JPG", "h.jpg", "hidden",
                                                       "notes.txt", Photo}));
  EXPECT_EQ(RowsOf(Files()), (std::vector<std::string>{"b.JPG", Photo}));
}

// The run-time layer as it is, with a look at the window's progress bar at every rename.
class BarWatcher : public RunTimeWrapper {
 public:
  explicit BarWatcher(HWND window) : RunTimeWrapper(RunTime::Default()), window_(window) {}
  // The folder keeps a reference to this watcher, which must therefore outlive it.
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return OpenWrapped<WatchedFolder>(runFolder, *this);
  }
  struct Sighting {
    bool Present;
    int Min, Max, Position;
    RECT Place;
  };
  std::vector<Sighting> Seen;

 private:
  // Notes a missing bar too, as a sighting with Present false, so each rename leaves one entry and
  // its index tells how many came before.
  void Look() {
    const HWND bar = FindWindowExA(window_, nullptr, PROGRESS_CLASSA, nullptr);
    Seen.push_back({bar != nullptr, 0, 0, 0, {}});
    if (bar != nullptr) {
      PBRANGE range{};
      // With a PBRANGE passed, both limits are written there; the FALSE then matters only for the
      // returned value.
      SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
      Seen.back() = {true, range.iLow, range.iHigh,
                     static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)), PlaceOf(bar)};
    }
  }
  class WatchedFolder final : public FolderWrapper {
   public:
    WatchedFolder(std::unique_ptr<Folder> real, BarWatcher& watcher)
        : FolderWrapper(std::move(real)), watcher_(watcher) {}
    RenameResult RenameFile(const std::string& from, const std::string& to) override {
      // Looks before the rename happens, so at the sighting with index i, i renames have come
      // before.
      watcher_.Look();
      return FolderWrapper::RenameFile(from, to);
    }

   private:
    BarWatcher& watcher_;
  };
  HWND window_;
};

TEST_F(WindowOnFolderTest, ProgressBarAlongTheBottomDuringTheRunOnly) {
  BarWatcher watcher(WindowOf(*form_));
  // The form works through the watcher from here on. The watcher is local to the test and the form
  // is not, so the default layer is set again at the end.
  form_->SetFiles(watcher);
  Click(*form_->Button1);
  // One rename each for b.JPG, h.jpg and Photo: the hidden file counts, the text file and the
  // folders do not.
  ASSERT_EQ(watcher.Seen.size(), 3u);
  const int height = GetSystemMetrics(SM_CYVSCROLL);
  int before = 0;
  for (std::size_t i = 0; i < watcher.Seen.size(); ++i) {
    const BarWatcher::Sighting& seen = watcher.Seen[i];
    ASSERT_TRUE(seen.Present);
    EXPECT_EQ(seen.Min, 0);
    EXPECT_EQ(seen.Max, 3);
    // Never ahead of the work, never going back.
    EXPECT_LE(seen.Position, static_cast<int>(i));
    // At the first rename, index 0, the position must be 0; at the last, index 2, it may be 2 at
    // most.
    EXPECT_GE(seen.Position, before);
    before = seen.Position;
    EXPECT_EQ(seen.Place.left, 0);
    EXPECT_EQ(seen.Place.top, DesignedClientHeight - height);
    EXPECT_EQ(seen.Place.right, DesignedClientWidth);
    EXPECT_EQ(seen.Place.bottom, DesignedClientHeight);
  }
  EXPECT_EQ(FindWindowExA(WindowOf(*form_), nullptr, PROGRESS_CLASSA, nullptr), nullptr);
  form_->SetFiles(RunTime::Default());
}

TEST(WindowTest, ProgressBarStepsOneAtATimeAndEndsFull) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  const std::unique_ptr<TProgressBar> bar = TProgressBar::Create(*form);
  bar->SetAlign(TAlign::alBottom);
  bar->SetMax(5001);
  bar->SetStep(1);
  const HWND handle = FindWindowExA(WindowOf(*form), nullptr, PROGRESS_CLASSA, nullptr);
  ASSERT_NE(handle, nullptr);
  for (int done = 1; done <= 5001; ++done) {
    bar->StepIt();
    ASSERT_EQ(bar->Position(), done);
    // The control may lag behind the object's count on the way but not lead it; after the last
    // step it must show 5001 as well.
    ASSERT_LE(SendMessageA(handle, PBM_GETPOS, 0, 0), done);
  }
  EXPECT_EQ(SendMessageA(handle, PBM_GETPOS, 0, 0), 5001);
  // With no PBRANGE passed, FALSE asks for the upper limit as the result.
  EXPECT_EQ(SendMessageA(handle, PBM_GETRANGE, FALSE, 0), 5001);
}

TEST_F(WindowOnFolderTest, FolderNamedLikeAPictureBringsTheErrorBoxAndTheWindowGoesOn) {
  folder_.MakeFolder("x.jpg");
  {
    // Must exist before the click: the click does not return while the box is up, and the timer
    // answers it from inside the box's loop.
    BoxAnswerer answerer;
    SetFocus(HandleOf(*form_->Button1));
    Click(*form_->Button1);
    const BoxSeen& seen = answerer.Seen();
    ASSERT_TRUE(seen.Seen);
    EXPECT_EQ(seen.Title, Application->Title());
    EXPECT_EQ(seen.Text, FileOpenMessage(folder_.PathOf("x.jpg")) + ".");
    EXPECT_TRUE(seen.HasOk);
    EXPECT_FALSE(seen.HasCancel);
    // The button has the focus again, as before the box.
    EXPECT_EQ(GetFocus(), HandleOf(*form_->Button1));
  }
  EXPECT_EQ(FindWindowExA(WindowOf(*form_), nullptr, PROGRESS_CLASSA, nullptr), nullptr);
  EXPECT_TRUE(IsWindowVisible(WindowOf(*form_)));
  // The next click works once the folder has gone.
  RemoveDirectoryA(folder_.PathOf("x.jpg").c_str());
  // Button2 first takes off the times the interrupted run may have added, so the run after it
  // starts from plain names.
  Click(*form_->Button2);
  Click(*form_->Button1);
  for (const std::string& row : RowsOf(Files())) EXPECT_TRUE(IsDatedName(row)) << row;
}

TEST(WindowTest, CloseButtonClosesTheWindow) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  ASSERT_TRUE(IsWindowVisible(WindowOf(*form)));
  // IsWindowVisible is false for a hidden window and for a destroyed one, so either way of closing
  // passes the check below.
  SendMessageA(HandleOf(*form->BitBtn1), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(WindowOf(*form)));
}

// Last, in a suite of its own: the main form it makes lives as long as the application does.
TEST(WindowClosingTest, AltCEndsTheProgramsMessageLoop) {
  TForm1* form = nullptr;
  Application->CreateForm(form);
  ASSERT_EQ(static_cast<TForm*>(form), Application->MainForm());
  const HWND window = WindowOf(*form);
  // Pressed once the loop runs; should Alt+C not close the window, a timer ends the loop.
  PostMessageA(window, WM_SYSKEYDOWN, 'C', 1 | (1 << 29));
  // Bit 29 says Alt is held. The character message is what picks the button by its letter; the
  // release after it also carries bits 30 and 31.
  PostMessageA(window, WM_SYSCHAR, 'c', 1 | (1 << 29));
  PostMessageA(window, WM_SYSKEYUP, 'C', 1 | (1 << 29) | (3u << 30));
  // The quit code 99 differs from the 0 expected of Run, so a loop ended by the timer does not
  // pass for a closed window.
  const UINT_PTR timeout =
      SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); });
  EXPECT_EQ(Application->Run(), 0);
  KillTimer(nullptr, timeout);
  EXPECT_FALSE(IsWindowVisible(window));
}

}  // namespace
}  // namespace hizuke::test
