// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace hizuke::test {

// The Linux path of the build tree, as Wine's Z: drive shows it.
std::string OnDriveZ(std::string path);

// Waits up to 10 s for `found` to give a window.
HWND WaitFor(const std::function<HWND()>& found);

// The top-level window of that class, title and process.
HWND WindowOfProcess(const char* windowClass, const char* title, DWORD process);

// The text of a message box of another process: its static control that is not its icon.
std::string BoxText(HWND box);

// A program started as a user starts it in a folder, ended when the object goes.
class Started {
 public:
  Started(const std::string& exe, const std::string& folder, const std::string& arguments = "");
  ~Started();
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  bool Ok() const { return ok_; }
  DWORD Id() const { return process_.dwProcessId; }
  // The exit code once it has ended within 10 s, else STILL_ACTIVE.
  DWORD Ended() const;
  bool Running() const;
  // Every thread of the program stopped (SuspendThread, as SIGSTOP stops a Linux program), or
  // let go on again.
  void Suspend(bool stopped) const;

 private:
  PROCESS_INFORMATION process_{};
  bool ok_ = false;
};

// What a console program wrote and how it ended.
struct ExeResult {
  DWORD ExitCode = STILL_ACTIVE;
  std::string Out;
  std::string Err;
};

// The streams' bytes with the console's CR LF read as LF.
std::string Lines(const std::string& text);

// Runs a console program in `folder` to its end (at most 60 s), its streams into files.
ExeResult RunExe(const std::string& exe, const std::string& arguments, const std::string& folder);

}  // namespace hizuke::test
