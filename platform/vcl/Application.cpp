// SPDX-License-Identifier: MIT
#include "Application.h"

#include <QFont>
#include <QMessageBox>
#include <exception>

#include "Form.h"
#include "Text.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {
namespace {

// Qt keeps references to these for the life of its application object.
int qtArgumentCount = 1;
char* qtArguments[2] = {nullptr, nullptr};

std::string CurrentExceptionMessage() {
  try {
    throw;
  } catch (const Exception& error) {
    return error.Message();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Unknown error";
  }
}

// Layouts designed on Japanese Windows name its system faces; these are the Japanese Gothic
// faces a Linux desktop has in their place, best first.
void SubstituteJapaneseFaces() {
  const QStringList gothic = {"IPAGothic", "Noto Sans CJK JP", "VL Gothic"};
  for (const char* face : {"ＭＳ ゴシック", "MS Gothic"}) {
    QFont::insertSubstitutions(QString::fromUtf8(face), gothic);
  }
}

}  // namespace

TApplication* Application = nullptr;

std::string TitleFromExecutable(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = FoldAscii(title[i]);
  return title;
}

TApplication::TApplication() { Application = this; }

TApplication::~TApplication() {
  // Forms are Qt widgets and must go before Qt's application does.
  for (auto form = forms_.rbegin(); form != forms_.rend(); ++form) delete *form;
  qt_.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize(const char* programPath) {
  if (qt_) return;
  static std::string path;
  path = programPath != nullptr ? programPath : "hizuke";
  qtArguments[0] = path.data();
  qt_ = std::make_unique<QApplication>(qtArgumentCount, qtArguments);
  title_ = TitleFromExecutable(FromDisplayText(QCoreApplication::applicationFilePath()));
  if (title_.empty()) title_ = TitleFromExecutable(path);
  QApplication::setApplicationName(ToDisplayText(title_));
  SubstituteJapaneseFaces();
}

void TApplication::Adopt(TForm* form) { forms_.push_back(form); }

int TApplication::Run() {
  if (forms_.empty()) return 0;
  forms_.front()->show();
  return QApplication::exec();
}

void TApplication::ShowException(std::string_view message) {
  const std::string text = WithFullStop(message, RunTime::Default().CharWidth());
  QMessageBox box(QMessageBox::Critical, ToDisplayText(title_), ToDisplayText(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

void TApplication::HandleException() { ShowException(CurrentExceptionMessage()); }

}  // namespace hizuke
