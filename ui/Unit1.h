// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "engine/RunHost.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/ProgressBar.h"

namespace hizuke {

// The program's one window: the drive, folder and file lists, and the buttons that run the
// renames on the folder list's current folder. It is also the runs' host: their progress
// bar lives on it and its file list is re-read after each run. The runs use the form's
// run-time layer, as its lists do.
class TForm1 : public TForm, private RunHost {
 public:
  TForm1();
  ~TForm1() override;

  TDirectoryListBox* DirectoryListBox1 = nullptr;
  TDriveComboBox* DriveComboBox1 = nullptr;
  TFileListBox* FileListBox1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TImage* Image1 = nullptr;

  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

 private:
  std::string CurrentFolder() override;
  // Says so in a box of the form's while it waits, and gives up when the user cancels or
  // closes the window.
  bool WaitForFolder(Folder& folder) override;
  void BeginProgress(std::size_t count) override;
  void StepProgress(const FileOutcome& outcome) override;
  void EndProgress() override;
  void RereadFileList() override;

  std::unique_ptr<TProgressBar> progress_;
};

extern TForm1* Form1;

// The designed layout of TForm1, made from Unit1.ui when the program is built.
const TFormDesign& Form1Design();

// The caption banner: name and version, what it does, and whom to write to, four spaces
// apart. An empty contact leaves the last part out.
std::string CaptionBanner(const std::string& contact);

}  // namespace hizuke
