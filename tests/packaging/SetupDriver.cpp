// SPDX-License-Identifier: MIT
#include "tests/packaging/SetupDriver.h"

#include <objbase.h>

#include <chrono>
#include <thread>

namespace hizuke::test {

// Works out where setup installs for the current user, runs setup or the uninstaller, and tells
// whether the install is registered. The paths build on one another, from the known folder to the
// install folder to the uninstaller, and a caller quotes a path before making it part of a
// command.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = path;
  CoTaskMemFree(path);
  return folder;
}

std::wstring InstallFolder() { return KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\hizuke"; }
std::wstring Uninstaller() { return InstallFolder() + L"\\uninstall.exe"; }

DWORD RunToTheEnd(std::wstring command) {
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Started suspended so that it joins the job before it can start a child; its children then
  // belong to the job as well.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &process)) {
    CloseHandle(job);
    return static_cast<DWORD>(-1);
  }
  AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  // Stays STILL_ACTIVE (259) when the process has not ended within a minute.
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &code);
  }
  // The first process may end before its children, so the job is polled until none is active, for
  // about 3000 * 20 ms, a minute, at most.
  for (int i = 0; i < 3000; ++i) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                   nullptr) ||
        info.ActiveProcesses == 0) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(job);
  return code;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

bool Installed() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, UninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

}  // namespace hizuke::test
