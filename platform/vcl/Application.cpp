// SPDX-License-Identifier: MIT
// What the application object does the same on every toolkit; the rest is in qt/ or win32/.
#include "platform/vcl/Application.h"

#include <exception>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/vcl/Form.h"

namespace hizuke {
namespace {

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

// The forms first, the last made first: on Qt they are widgets, which must go before Qt's
// application does.
TApplication::~TApplication() {
  while (!forms_.empty()) forms_.pop_back();
  toolkit_.reset();
  if (Application == this) Application = nullptr;
}

// A message names files and quotes their bytes: it is shown as the command line shows it, with
// controls and format characters escaped, so that a name cannot reorder or hide the text.
void TApplication::HandleException() { ShowException(Printable(CurrentExceptionMessage())); }

}  // namespace hizuke
