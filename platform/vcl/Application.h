// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hizuke {

class TForm;

// The application object: owns the toolkit, the forms and the standard handling of errors
// that leave an event handler.
class TApplication {
 public:
  // The one application object; Application points at it while it lives.
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  // Starts the toolkit. Only the program's own path is passed on: the program takes nothing
  // from its command line.
  void Initialize(const char* programPath);

  // Creates a form, owned by the application; the first one created is the main form.
  template <typename Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    forms_.push_back(std::move(form));
  }

  // Shows the main form and handles events until it closes.
  int Run();

  const std::string& Title() const { return title_; }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // The standard error box: error icon, one OK button, the title, the message with its full
  // stop rule applied. Returns when the user has dismissed it.
  void ShowException(std::string_view message);
  // Shows whatever exception is in flight; called from a catch block.
  void HandleException();

 private:
  // The toolkit's own application state, one kind per toolkit, which deletes its own: the
  // rest of the application object is the same on every toolkit.
  struct Toolkit;
  struct ToolkitDeleter {
    void operator()(Toolkit* toolkit) const;
  };
  std::unique_ptr<Toolkit, ToolkitDeleter> toolkit_;
  std::string title_;
  // After the toolkit, so that the forms go first.
  std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

// The default title: the file name up to its first ".", every character after the first in
// lower case (TOOL.V2.EXE gives Tool).
std::string TitleFromExecutable(std::string_view path);

// Runs an event handler so that nothing it raises crosses into the toolkit's event loop: an
// error goes to the application's error box and the window goes on.
template <typename Handler>
void CallHandler(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    Application->HandleException();
  }
}

}  // namespace hizuke
