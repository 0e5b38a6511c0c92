// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include "engine/RenameRun.h"
#include "hizuke/Config.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/Paths.h"
#include "platform/vcl/WaitBox.h"

namespace hizuke {

// Ties the designed controls to the rename runs. Each of the two button handlers starts a run in
// one direction, passing the form itself as the host. The run calls back through the private
// overrides for the folder, the wait, the progress bar and the list refresh. BeginProgress must
// come before StepProgress, which uses the bar without a null check.
TForm1* Form1 = nullptr;

std::string CaptionBanner(const std::string& contact) {
  const std::string separator = "    ";
  std::string banner =
      std::string("hizuke ") + HIZUKE_VERSION + separator + "Dated names for JPEG files";
  // The separator is added together with the contact, so an empty contact leaves no trailing
  // spaces.
  if (!contact.empty()) banner += separator + contact;
  return banner;
}

TForm1::TForm1() {
  Load(Form1Design());
  Designed(DirectoryListBox1, "DirectoryListBox1");
  Designed(DriveComboBox1, "DriveComboBox1");
  Designed(FileListBox1, "FileListBox1");
  Designed(Button1, "Button1");
  Designed(Button2, "Button2");
  Designed(BitBtn1, "BitBtn1");
  Designed(Image1, "Image1");
  Created();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject*) { SetCaption(CaptionBanner(HIZUKE_CONTACT)); }

void TForm1::Button1Click(TObject*) { RunShortToLong(Files(), *this); }

void TForm1::Button2Click(TObject*) { RunLongToShort(Files(), *this); }

std::string TForm1::CurrentFolder() { return DirectoryListBox1->Directory(); }

// The lambda tries the run lock on behalf of the wait box; an end other than Ready returns false.
bool TForm1::WaitForFolder(Folder& folder) {
  const std::unique_ptr<TWaitBox> box = TWaitBox::Create(*this);
  const TWaitEnd end = box->WaitUntil(Translated("Waiting for another run on this folder to end:"),
                                      WithoutTrailingDelimiter(folder.Path()),
                                      [&] { return folder.TryLockForRun(); });
  return end == TWaitEnd::Ready;
}

void TForm1::BeginProgress(std::size_t count) {
  progress_ = TProgressBar::Create(*this);
  progress_->SetAlign(TAlign::alBottom);
  progress_->SetMin(0);
  // With a step of 1, a count of 3 fills the bar after three StepProgress calls.
  progress_->SetMax(static_cast<int>(count));
  progress_->SetStep(1);
}

void TForm1::StepProgress(const FileOutcome&) { progress_->StepIt(); }

// Destroys the bar, so the next run makes a new one.
void TForm1::EndProgress() { progress_.reset(); }

void TForm1::RereadFileList() { FileListBox1->Reread(); }

}  // namespace hizuke
