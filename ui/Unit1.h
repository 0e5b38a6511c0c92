// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "engine/RunHost.h"
#include "platform/runtime/RunTime.h"
#include "platform/vcl/ProgressBar.h"
#include "ui_Unit1.h"

namespace hizuke {

// The program's one window: the drive, folder and file lists, and the buttons that run the
// renames on the folder list's current folder. It is also the runs' host: their progress
// bar lives on it and its file list is re-read after each run.
class TForm1 : public TForm, public Ui::TForm1, private RunHost {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The run-time layer the runs use; the OS's own unless a test observes it.
  void SetRunTime(RunTime& runTime) { runTime_ = &runTime; }

 public slots:
  void FormCreate(QObject* Sender);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);

 private:
  std::string CurrentFolder() override;
  void BeginProgress(std::size_t count) override;
  void StepProgress(const FileOutcome& outcome) override;
  void EndProgress() override;
  void RereadFileList() override;

  RunTime* runTime_ = &RunTime::Default();
  std::unique_ptr<TProgressBar> progress_;
};

extern TForm1* Form1;

// The caption banner: name and version, what it does, and whom to write to, four spaces
// apart. An empty contact leaves the last part out.
std::string CaptionBanner(const std::string& contact);

}  // namespace hizuke
