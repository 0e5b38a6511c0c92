// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandLine.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::cli {

inline constexpr int kDone = 0;
inline constexpr int kStoppedOnError = 1;
inline constexpr int kUsageError = 2;

int UsageError(const std::string& error);

// One command's runs over its folder, with the listing, the summary and the notes; the
// exit status.
int RunCommand(RunTime& system, const Command& command);

// Whether everything written to stdout got there; says why not on stderr.
bool OutputWritten();

}  // namespace hizuke::cli
