// SPDX-License-Identifier: MIT
#include "platform/runtime/BoundedCall.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>

namespace hizuke {
namespace {

using namespace std::chrono_literals;

TEST(BoundedCallTest, AnAnswerInTimeIsGivenAndWhatTheCallRaisesIsRaised) {
  EXPECT_EQ(CallWithin<std::string>(10s, [] { return std::string("answered"); }), "answered");
  EXPECT_THROW(CallWithin<int>(10s, []() -> int { throw std::runtime_error("refused"); }),
               std::runtime_error);
}

// A call that does not answer in time is given up; its thread goes on alone and, when the
// call does return at last, drops the answer without touching what the caller had.
TEST(BoundedCallTest, ACallThatDoesNotAnswerIsLeftToEndAlone) {
  auto release = std::make_shared<std::promise<void>>();
  auto returned = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  std::future<void> finished = returned->get_future();
  {
    const std::optional<std::string> answer = CallWithin<std::string>(50ms, [released, returned] {
      released.wait();
      returned->set_value();
      return std::string("too late");
    });
    EXPECT_EQ(answer, std::nullopt);
  }
  // The thread left waiting is handed nothing more: the next calls are answered meanwhile.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CallWithin<int>(10s, [i] { return i; }), i);
  release->set_value();
  EXPECT_EQ(finished.wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace hizuke
