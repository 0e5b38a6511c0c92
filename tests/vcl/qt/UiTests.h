// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <memory>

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

}  // namespace hizuke::test
