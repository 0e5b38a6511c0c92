// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>
#include <QObject>

#include <memory>
#include <string>

namespace hizuke::test {

std::unique_ptr<QObject> MakeLayoutTest();
std::unique_ptr<QObject> MakeListsTest();
std::unique_ptr<QObject> MakeRunsTest();
std::unique_ptr<QObject> MakeClosingTest();
std::unique_ptr<QObject> MakeDrivesTest();
std::unique_ptr<QObject> MakeScaleTest();

// Opens the main window, writes the drive box's roots ("drive /") and then "opened" on
// standard output, and closes it again: what a test runs in a process of its own when the
// window might hang. Returns the process's exit code.
int OpenWindowAndListDrives();

// Opens the main window at `mount`, stops its FUSE daemon, opens a folder on it and chooses
// its drive, answering the error boxes, and writes what it saw and the longest time the
// window did not answer on standard output; ends with the daemon still stopped. What a test
// runs in a process of its own.
int UseTheWindowOnAHungVolume(const std::string& mount, pid_t daemon);

}  // namespace hizuke::test
