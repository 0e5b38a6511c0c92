// SPDX-License-Identifier: MIT
// A program that stays open for days meets a change of time zone (TZ, /etc/localtime) with
// no word from anyone: a last-write time is read in the zone in force, at most a second old.
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/runtime/DateTime.h"
#include "tests/support/Opened.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

int HourOfLastWrite(const test::TempFolder& folder) {
  const auto packed = test::Opened(folder.Path())->LastWriteDosTime("a.jpg");
  return packed ? DecodeDateTime(FileDateToDateTime(*packed)).Hour : -1;
}

TEST(FileTimeZoneTest, AZoneChangedWithoutAWordIsTakenWithinASecond) {
  const test::ScopedTimeZone utc("UTC0");
  const test::TempFolder folder;
  folder.WriteFile("a.jpg", "");
  folder.SetLastWrite("a.jpg", test::UtcTime(2003, 5, 6, 1, 30, 0));
  EXPECT_EQ(HourOfLastWrite(folder), 1);
  // Only the environment changes, as a program's own zone file does: no tzset here.
  setenv("TZ", "JST-9", 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(HourOfLastWrite(folder), 10);
  setenv("TZ", "UTC0", 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(HourOfLastWrite(folder), 1);
}

}  // namespace
}  // namespace hizuke
