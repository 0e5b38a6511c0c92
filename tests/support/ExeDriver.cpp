// SPDX-License-Identifier: MIT
#include "tests/support/ExeDriver.h"

#include <tlhelp32.h>

#include <chrono>
#include <thread>

namespace hizuke::test {
namespace {

// Text of a window of another process: WM_GETTEXT is carried across.
std::string TextAcross(HWND window) {
  // The buffer holds 1023 characters and a NUL, so a longer text comes back cut. The zero fill
  // makes a window that writes nothing give "". SendMessageA returns only once the other process
  // has answered, so its window thread must be running, not suspended.
  char text[1024] = {};
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// Opens an emptied file whose handle a child process can inherit. The TRUE in the attributes is
// half of what that takes; the other half is the TRUE that RunExe passes to CreateProcessA.
HANDLE Inheritable(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

// Takes over the handle and closes it. The child wrote through an inherited copy, which shares one
// file position with this handle, so without the move to the start the read would begin after the
// output and find nothing.
std::string ReadBack(HANDLE file) {
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

}  // namespace

// "/tmp/a.exe" becomes "Z:\tmp\a.exe". The path has to be absolute, since only the drive is put
// before it.
std::string OnDriveZ(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : c;
  return "Z:" + path;
}

// A program's first start in a new prefix, beside a full test run on a loaded machine, has
// taken more than 10 s to show its window; a window that never comes still fails in 30.
HWND WaitFor(const std::function<HWND()>& found) {
  // The steady clock keeps the limit right when the system time is changed during the wait.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (const HWND window = found()) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

HWND WindowOfProcess(const char* windowClass, const char* title, DWORD process) {
  // Each search goes on after the window found last, so another process's window of the same class
  // and title is passed over. A window not yet visible does not count, which lets WaitFor poll
  // until it is shown.
  for (HWND window = FindWindowExA(nullptr, nullptr, windowClass, title); window != nullptr;
       window = FindWindowExA(nullptr, window, windowClass, title)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == process && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

std::string BoxText(HWND box) {
  std::string text;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char kind[32] = {};
    GetClassNameA(child, kind, sizeof kind);
    // An icon is a Static control too, but has no text, so the empty ones are skipped. Of several
    // with text, the last one stays.
    if (lstrcmpiA(kind, "Static") == 0 && !TextAcross(child).empty()) text = TextAcross(child);
  }
  return text;
}

Started::Started(const std::string& exe, const std::string& folder, const std::string& arguments) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // The quotes keep a path with spaces together, as CreateProcessA gets no separate program name
  // and takes it from this line. It wants a writable buffer, hence the local string.
  std::string command = "\"" + OnDriveZ(exe) + "\"" + (arguments.empty() ? "" : " " + arguments);
  ok_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                       &startup, &process_) != 0;
}

Started::~Started() {
  // After a failed start there is no process and no handle to close. Otherwise only a program
  // still running is terminated, and both handles are closed either way.
  if (!ok_) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

DWORD Started::Ended() const {
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process_.hProcess, &code);
  }
  return code;
}

bool Started::Running() const {
  return ok_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

void Started::Suspend(bool stopped) const {
  // A thread snapshot covers the whole system, whatever process id it is given, so the loop picks
  // out this program's threads by their owner.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != process_.dwProcessId) continue;
    const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
    // A thread may have ended since the snapshot was taken; it is passed over. Windows counts
    // suspensions per thread, so each call with true needs one with false before the program runs
    // on.
    if (thread == nullptr) continue;
    if (stopped) {
      SuspendThread(thread);
    } else {
      ResumeThread(thread);
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
}

std::string Lines(const std::string& text) {
  std::string lines;
  for (char c : text) {
    // Drops every CR, not only one before an LF: "a\r\nb" gives "a\nb", and a lone CR vanishes
    // too.
    if (c != '\r') lines.push_back(c);
  }
  return lines;
}

ExeResult RunExe(const std::string& exe, const std::string& arguments, const std::string& folder) {
  // The stream files lie in the folder's parent, so they do not appear among the entries the
  // program works on. Each run empties and reuses them, so runs under the same parent must not
  // overlap.
  const HANDLE out = Inheritable(folder + "\\..\\run-out.txt");
  const HANDLE err = Inheritable(folder + "\\..\\run-err.txt");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = INVALID_HANDLE_VALUE;
  startup.hStdOutput = out;
  startup.hStdError = err;
  std::string command = "\"" + OnDriveZ(exe) + "\" " + arguments;
  PROCESS_INFORMATION process{};
  ExeResult result;
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                     &startup, &process)) {
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 1);
    }
    GetExitCodeProcess(process.hProcess, &result.ExitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Read only after the process has been waited for, so the output is whole. When the start
  // failed, both texts are empty and ExitCode is still STILL_ACTIVE.
  result.Out = ReadBack(out);
  result.Err = ReadBack(err);
  return result;
}

}  // namespace hizuke::test
