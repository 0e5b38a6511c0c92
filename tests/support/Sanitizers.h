// SPDX-License-Identifier: MIT
#pragma once

// HIZUKE_UNDER_ASAN is defined when AddressSanitizer is built in: it reserves more address
// space than a memory limit leaves, and reports a fatal signal itself before it aborts.
#if defined(__SANITIZE_ADDRESS__)
#define HIZUKE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HIZUKE_UNDER_ASAN 1
#endif
#endif
