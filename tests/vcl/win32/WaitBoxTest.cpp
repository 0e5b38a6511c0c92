// SPDX-License-Identifier: MIT
// A click on a folder that another run holds, in the Win32 window under Wine: the box that
// says what the click waits for, the window that goes on painting and can be closed, the wait
// given up, and the click that runs once the other run has ended.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "engine/DatedName.h"
#include "platform/runtime/Messages.h"
#include "platform/vcl/win32/Win32WaitBox.h"
#include "tests/support/OtherRun.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

// What the test's act saw of the box, and whether the wait outlived it.
struct WaitSeen {
  bool Shown = false;
  bool Stuck = false;  // still up ten seconds after the act: closed so, and the test fails
  std::vector<std::string> Texts;  // the box's controls' texts, in their order
};

// Calls each step with the box once it is up, a tenth of a second apart, from a timer of this
// thread, which the wait's own message loop runs.
class WhenWaitBoxShows {
 public:
  using Step = std::function<void(HWND box)>;
  explicit WhenWaitBoxShows(std::vector<Step> steps) : steps_(std::move(steps)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 20, &Look);
  }
  ~WhenWaitBoxShows() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  WhenWaitBoxShows(const WhenWaitBoxShows&) = delete;
  WhenWaitBoxShows& operator=(const WhenWaitBoxShows&) = delete;
  const WaitSeen& Seen() const { return seen_; }

 private:
  static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    if (current_ != nullptr) current_->LookNow();
  }
  void LookNow() {
    const HWND box = FindWindowA(Win32WaitBox::WindowClass, nullptr);
    if (box == nullptr || !IsWindowVisible(box)) return;
    if (!seen_.Shown) {
      seen_.Shown = true;
      for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        seen_.Texts.push_back(TextOf(child));
      }
    }
    const ULONGLONG now = GetTickCount64();
    if (next_ < steps_.size()) {
      if (next_ > 0 && now - steppedAt_ < 100) return;
      steppedAt_ = now;
      steps_[next_++](box);
    } else if (now - steppedAt_ > 10000) {
      seen_.Stuck = true;
      PostMessageA(box, WM_CLOSE, 0, 0);
    }
  }

  static inline WhenWaitBoxShows* current_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  UINT_PTR timer_ = 0;
  ULONGLONG steppedAt_ = 0;
  WaitSeen seen_;
};

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0) {
  PostMessageA(window, message, wParam, lParam);
}
// A key as the keyboard sends it to the window with the focus.
void PostKey(HWND window, WPARAM key) {
  Post(window, WM_KEYDOWN, key, 1);
  Post(window, WM_KEYUP, key, 1 | (3u << 30));
}
// Alt+C as the keyboard sends it: the message loop makes its character.
void PostAltC(HWND window) {
  Post(window, WM_SYSKEYDOWN, 'C', 1 | (1 << 29));
  Post(window, WM_SYSKEYUP, 'C', 1 | (1 << 29) | (3u << 30));
}
// A click of the mouse in the middle of the control.
void PostClick(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
  Post(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  Post(control, WM_LBUTTONUP, 0, middle);
}

class WaitBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.jpg", "b.jpg", "DSC00012.JPG"}) {
      folder_.WriteFile(name, "\xFF\xD8 TimeDate:924080700\r\n");
    }
    form_ = ShowFormAt(folder_.Path());
  }
  HWND Window() const { return WindowOf(*form_); }
  HWND Button1() const { return HandleOf(*form_->Button1); }
  void Click1() const { SendMessageA(Button1(), BM_CLICK, 0, 0); }
  bool NoneDated() const {
    for (const std::string& name : folder_.Names()) {
      if (IsDatedName(name)) return false;
    }
    return true;
  }

  TempFolder folder_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(WaitBoxTest, TheBoxNamesTheFolderAndTheClickRunsOnceTheOtherRunEnds) {
  OtherRun other(folder_.Path());
  ASSERT_TRUE(other.Holds());
  bool secondClick = false;
  form_->Button2->OnClick = [&](TObject*) { secondClick = true; };
  const HWND files = HandleOf(*form_->FileListBox1);
  bool painted = false;
  WhenWaitBoxShows when({
      [&](HWND) {
        PostClick(HandleOf(*form_->Button2));
        InvalidateRect(files, nullptr, TRUE);
      },
      [&](HWND) {
        painted = GetUpdateRect(files, nullptr, FALSE) == FALSE;
        other.EndIn(std::chrono::milliseconds(300));
      },
  });
  Click1();
  const WaitSeen& seen = when.Seen();
  ASSERT_TRUE(seen.Shown);
  EXPECT_FALSE(seen.Stuck);
  EXPECT_EQ(seen.Texts,
            (std::vector<std::string>{
                InPlatformCodePage("このフォルダーでの別の実行が終わるのを待っています:"),
                folder_.Path(), InPlatformCodePage("キャンセル")}));
  EXPECT_TRUE(painted) << "the window did not paint while it waited";
  EXPECT_FALSE(secondClick) << "a click on another button was taken during the wait";
  EXPECT_EQ(FindWindowA(Win32WaitBox::WindowClass, nullptr), nullptr);
  for (const std::string& name : folder_.Names()) EXPECT_TRUE(IsDatedName(name)) << name;
}

// Escape in the box or in the window, and the Cancel button, give the wait up: the click
// renames nothing, and the focus is back where it was.
TEST_F(WaitBoxTest, CancellingTheWaitRenamesNothing) {
  const std::vector<WhenWaitBoxShows::Step> cancels = {
      [](HWND box) { PostKey(GetFocus() != nullptr ? GetFocus() : box, VK_ESCAPE); },
      [](HWND box) { PostClick(GetDlgItem(box, IDCANCEL)); },
      [this](HWND) { PostKey(Button1(), VK_ESCAPE); },
  };
  for (std::size_t i = 0; i < cancels.size(); ++i) {
    SCOPED_TRACE(i);
    const OtherRun other(folder_.Path());
    ASSERT_TRUE(other.Holds());
    SetFocus(Button1());
    WhenWaitBoxShows when({cancels[i]});
    Click1();
    ASSERT_TRUE(when.Seen().Shown);
    EXPECT_FALSE(when.Seen().Stuck);
    EXPECT_EQ(FindWindowA(Win32WaitBox::WindowClass, nullptr), nullptr);
    EXPECT_TRUE(NoneDated());
    EXPECT_EQ(GetFocus(), Button1());
  }
  Click1();
  EXPECT_FALSE(NoneDated());
}

// The window can be closed at any moment of the wait: Alt+C in the box or in the window, a
// click on End, the close box. The click renames nothing.
TEST_F(WaitBoxTest, ClosingTheWindowEndsTheWait) {
  const std::vector<WhenWaitBoxShows::Step> closings = {
      [](HWND box) { PostAltC(GetFocus() != nullptr ? GetFocus() : box); },
      [this](HWND) { PostAltC(Window()); },
      [this](HWND) { PostClick(HandleOf(*form_->BitBtn1)); },
      [this](HWND) { Post(Window(), WM_SYSCOMMAND, SC_CLOSE); },
  };
  for (std::size_t i = 0; i < closings.size(); ++i) {
    SCOPED_TRACE(i);
    ShowWindow(Window(), SW_SHOW);
    const OtherRun other(folder_.Path());
    ASSERT_TRUE(other.Holds());
    WhenWaitBoxShows when({closings[i]});
    Click1();
    ASSERT_TRUE(when.Seen().Shown);
    EXPECT_FALSE(when.Seen().Stuck);
    EXPECT_FALSE(IsWindowVisible(Window()));
    EXPECT_EQ(FindWindowA(Win32WaitBox::WindowClass, nullptr), nullptr);
    EXPECT_TRUE(NoneDated());
  }
}

}  // namespace
}  // namespace hizuke::test
