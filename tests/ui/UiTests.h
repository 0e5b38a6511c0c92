// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <memory>

namespace hizuke::test {

// The caller owns the returned object; its concrete class sits in an unnamed namespace, reachable
// only through this function.
std::unique_ptr<QObject> MakeLayoutTest();
std::unique_ptr<QObject> MakeListsTest();
std::unique_ptr<QObject> MakeRunsTest();
std::unique_ptr<QObject> MakeClosingTest();
std::unique_ptr<QObject> MakeScaleTest();

}  // namespace hizuke::test
