// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QList>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/RunTime.h"
#include "platform/vcl/ProgressBar.h"
#include "platform/vcl/qt/QtForm.h"
#include "ui/Unit1.h"

namespace hizuke::test {

// A fresh main window opened at `folder` and shown on the (offscreen) screen.
std::unique_ptr<TForm1> ShowFormAt(const std::string& folder);

// The run-time layer as it is, with a look at the window each time a run renames a file.
class RenameWatcher : public RunTimeWrapper {
 public:
  explicit RenameWatcher(std::function<void()> look)
      : RunTimeWrapper(RunTime::Default()), look_(std::move(look)) {}
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return OpenWrapped<WatchedFolder>(runFolder, look_);
  }

 private:
  class WatchedFolder final : public FolderWrapper {
   public:
    WatchedFolder(std::unique_ptr<Folder> real, const std::function<void()>& look)
        : FolderWrapper(std::move(real)), look_(look) {}
    RenameResult RenameFile(const std::string& from, const std::string& to) override {
      look_();
      return FolderWrapper::RenameFile(from, to);
    }

   private:
    const std::function<void()>& look_;
  };
  std::function<void()> look_;
};

// What a progress bar of the window showed at one moment.
struct BarSighting {
  int Count = 0;  // progress bars on the window
  int Min = -1;
  int Max = -1;
  int Position = -1;
  QRect Geometry;
  bool Visible = false;
};

BarSighting LookAtProgressBars(const TForm1& form);

// The Qt widgets behind the form and its lists.
QWidget& WindowOf(const TForm& form);
QListWidget& ViewOf(const TCustomListBox& list);

// Clicks a button as the user does: press and release of the left mouse button on it.
void ClickButton(const TButton& button);
// Double-clicks the list's row, as the user opens a folder.
void DoubleClickRow(const TCustomListBox& list, int row);

// Answers the next modal message box when it appears: `inspect` sees it, then OK is clicked.
// Returns a flag that is set once that has happened.
std::shared_ptr<bool> AnswerNextMessageBox(std::function<void(QWidget& box)> inspect);

// The box the form shows while it waits for a held folder, when one is up.
QDialog* WaitBoxOf(const TForm& form);
// What became of a wait box that a test acts on.
struct WaitSeen {
  bool Shown = false;  // the box came up, and the test's act was done
  bool Stuck = false;  // the wait went on for seconds after the act, and was cancelled so
};
// Calls `act` with the form's wait box once it is up, from the event loop the wait runs. A
// wait that goes on ten seconds after that is cancelled, so that a test fails instead of
// hanging.
std::shared_ptr<WaitSeen> WhenWaitBoxShows(const TForm& form,
                                           std::function<void(QDialog& box)> act);
// The texts of the box's labels, top to bottom.
QStringList LabelsOf(const QDialog& box);

// The names shown by a list, as bytes.
std::vector<std::string> Shown(const TCustomListBox& list);

}  // namespace hizuke::test
