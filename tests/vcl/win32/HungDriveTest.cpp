// SPDX-License-Identifier: MIT
// The Win32 window beside and on a drive that does not answer: drive Y: is a bindfs mount
// whose daemon HungDrive.sh stops once the window is up (HIZUKE_HUNG_DRIVE names the folder
// the two signal each other in). Opening a folder on it and choosing it in the drive box each
// give up after a bound with the error of a drive that is not ready, a new window lists it
// without waiting on it, and a timer of the window's thread keeps firing all along.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/runtime/Messages.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

// The longest time between two ticks of a timer of this thread, while it lives.
class Heartbeat {
 public:
  Heartbeat() {
    current_ = this;
    last_ = GetTickCount64();
    timer_ = SetTimer(nullptr, 0, 50, &Beat);
  }
  ~Heartbeat() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  Heartbeat(const Heartbeat&) = delete;
  Heartbeat& operator=(const Heartbeat&) = delete;
  ULONGLONG Longest() const { return std::max(longest_, GetTickCount64() - last_); }
  int Beats() const { return beats_; }

 private:
  static void CALLBACK Beat(HWND, UINT, UINT_PTR, DWORD) {
    Heartbeat& self = *current_;
    const ULONGLONG now = GetTickCount64();
    self.longest_ = std::max(self.longest_, now - self.last_);
    self.last_ = now;
    ++self.beats_;
  }
  static inline Heartbeat* current_ = nullptr;
  UINT_PTR timer_ = 0;
  ULONGLONG last_ = 0, longest_ = 0;
  int beats_ = 0;
};

// The window's messages for that long, as its message loop handles them between commands.
void HandleMessagesFor(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(10);
  }
}

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(50);
  }
  return false;
}

int RowOf(HWND list, const std::string& text) {
  return static_cast<int>(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str())));
}

int DriveRow(const TForm1& form, const std::string& root) {
  const std::vector<TDrive>& drives = form.DriveComboBox1->Drives();
  const auto found = std::find_if(drives.begin(), drives.end(),
                                  [&](const TDrive& drive) { return drive.Root == root; });
  return found == drives.end() ? -1 : static_cast<int>(found - drives.begin());
}

// A command as the user gives it, answered error box and all; what the box said, and how
// long the command took.
struct Answered {
  BoxSeen Box;
  ULONGLONG Milliseconds = 0;
};
template <typename Command>
Answered Answer(Command&& command) {
  const BoxAnswerer answerer;
  const ULONGLONG start = GetTickCount64();
  command();
  return {answerer.Seen(), GetTickCount64() - start};
}

TEST(HungDriveTest, TheWindowAnswersBesideAndOnADriveThatDoesNotAnswer) {
  const char* signals = std::getenv("HIZUKE_HUNG_DRIVE");
  if (signals == nullptr) GTEST_SKIP() << "run by HungDrive.sh, which makes the hung drive";
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  ASSERT_TRUE(form->DirectoryListBox1->SetDirectory("Y:\\"));
  const HWND folders = HandleOf(*form->DirectoryListBox1);
  const HWND drives = HandleOf(*form->DriveComboBox1);
  const int sub = RowOf(folders, "sub");
  const int hung = DriveRow(*form, "Y:\\");
  const int other = DriveRow(*form, folder.Path().substr(0, 3));
  ASSERT_GE(sub, 0);
  ASSERT_GE(hung, 0);
  ASSERT_GE(other, 0);
  std::ofstream(std::string(signals) + "\\ready") << "ready\n";
  ASSERT_TRUE(WaitForFile(std::string(signals) + "\\stopped"));

  const std::string notReady = DriveNotReadyMessage() + ".";
  const Heartbeat heartbeat;
  HandleMessagesFor(200);
  // The folder "sub" on Y:, opened with a double click.
  const Answered opened = Answer([&] {
    SendMessageA(folders, LB_SETCURSEL, sub, 0);
    SendMessageA(WindowOf(*form), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(folders), LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(folders));
  });
  EXPECT_TRUE(opened.Box.Seen);
  EXPECT_EQ(opened.Box.Text, notReady);
  EXPECT_LT(opened.Milliseconds, 3000u);
  EXPECT_EQ(form->DirectoryListBox1->Directory(), "Y:\\");
  HandleMessagesFor(200);
  const auto choose = [&](int row) {
    SendMessageA(drives, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageA(WindowOf(*form), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(drives), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(drives));
  };
  // Another drive answers; Y: again does not, and the box shows the other one again.
  choose(other);
  const std::string elsewhere = form->DirectoryListBox1->Directory();
  EXPECT_EQ(elsewhere.substr(0, 3), folder.Path().substr(0, 3));
  const Answered chosen = Answer([&] { choose(hung); });
  EXPECT_TRUE(chosen.Box.Seen);
  EXPECT_EQ(chosen.Box.Text, notReady);
  EXPECT_LT(chosen.Milliseconds, 3000u);
  EXPECT_EQ(form->DirectoryListBox1->Directory(), elsewhere);
  EXPECT_EQ(SendMessageA(drives, CB_GETCURSEL, 0, 0), other);
  HandleMessagesFor(200);
  // A new window lists Y: all the same, without its label, and opens at once.
  const ULONGLONG start = GetTickCount64();
  const auto another = ShowFormAt(folder.Path());
  EXPECT_LT(GetTickCount64() - start, 3000u);
  EXPECT_GE(DriveRow(*another, "Y:\\"), 0);
  HandleMessagesFor(200);
  EXPECT_LT(heartbeat.Longest(), 3000u);
  EXPECT_GT(heartbeat.Beats(), 5);
}

}  // namespace
}  // namespace hizuke::test
