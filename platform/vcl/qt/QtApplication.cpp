// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPointer>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/RunTime.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/qt/QtForm.h"
#include "platform/vcl/qt/QtText.h"

namespace hizuke {
namespace {

// Qt keeps references to these for the life of its application object.
int qtArgumentCount = 1;
char* qtArguments[2] = {nullptr, nullptr};

// Layouts designed on Japanese Windows name its system faces; these are the Japanese Gothic
// faces a Linux desktop has in their place, best first.
void SubstituteJapaneseFaces() {
  const QStringList gothic = {"IPAGothic", "Noto Sans CJK JP", "VL Gothic"};
  for (const char* face : {"ＭＳ ゴシック", "MS Gothic"}) {
    QFont::insertSubstitutions(QString::fromUtf8(face), gothic);
  }
}

}  // namespace

struct TApplication::Toolkit {
  std::unique_ptr<QApplication> Qt;
};

void TApplication::ToolkitDeleter::operator()(Toolkit* toolkit) const { delete toolkit; }

void TApplication::Initialize(const char* programPath) {
  if (toolkit_) return;
  static std::string path;
  path = programPath != nullptr ? programPath : "hizuke";
  qtArguments[0] = path.data();
  toolkit_.reset(new Toolkit);
  toolkit_->Qt = std::make_unique<QApplication>(qtArgumentCount, qtArguments);
  title_ = TitleFromExecutable(FromDisplayText(QCoreApplication::applicationFilePath()));
  if (title_.empty()) title_ = TitleFromExecutable(path);
  QApplication::setApplicationName(ToDisplayText(title_));
  SubstituteJapaneseFaces();
  // After Qt, which has taken the locale from the environment.
  UseUserLanguage();
}

int TApplication::Run() {
  if (forms_.empty()) return 0;
  forms_.front()->Show();
  return QApplication::exec();
}

// Once the box has gone, its window is made active again and the control that had the focus
// before gets it back: left alone, no control of the window would have it.
void TApplication::ShowException(std::string_view message) {
  const std::string text = WithFullStop(message, RunTime::Default().CharWidth());
  const QPointer<QWidget> focus = QApplication::focusWidget();
  QMessageBox box(QMessageBox::Critical, ToDisplayText(title_), ToDisplayText(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
  GiveFocusBack(focus);
}

}  // namespace hizuke
