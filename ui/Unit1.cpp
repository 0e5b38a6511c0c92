// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "engine/RenameRun.h"
#include "hizuke/Config.h"

namespace hizuke {

TForm1* Form1 = nullptr;

std::string CaptionBanner(const std::string& contact) {
  const std::string separator = "    ";
  std::string banner =
      std::string("hizuke ") + HIZUKE_VERSION + separator + "Dated names for JPEG files";
  if (!contact.empty()) banner += separator + contact;
  return banner;
}

TForm1::TForm1(QWidget* parent) : TForm(parent) {
  setupUi(this);
  Loaded();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(QObject*) { SetCaption(CaptionBanner(HIZUKE_CONTACT)); }

void TForm1::Button1Click(QObject*) { RunShortToLong(*runTime_, *this); }

void TForm1::Button2Click(QObject*) { RunLongToShort(*runTime_, *this); }

std::string TForm1::CurrentFolder() { return DirectoryListBox1->Directory(); }

void TForm1::BeginProgress(std::size_t count) {
  progress_ = std::make_unique<TProgressBar>(this);
  progress_->SetAlign(TAlign::alBottom);
  progress_->SetMin(0);
  progress_->SetMax(static_cast<int>(count));
  progress_->SetStep(1);
}

void TForm1::StepProgress(const FileOutcome&) { progress_->StepIt(); }

void TForm1::EndProgress() { progress_.reset(); }

void TForm1::RereadFileList() { FileListBox1->Update(); }

}  // namespace hizuke
