// SPDX-License-Identifier: MIT
#include "platform/runtime/Refusal.h"

#include <cstddef>
#include <iterator>

#include "platform/runtime/Language.h"

namespace hizuke {
namespace {

// Each refusal's words, in the order of the enum's values. They are marked for the
// catalogues here, where they are kept, and translated where they are shown.
constexpr const char* kWords[] = {
    MessageId("name taken"),
    MessageId("read-only file system"),
    MessageId("permission denied"),
    MessageId("no such file"),
    MessageId("in use"),
    MessageId("no space left"),
    MessageId("quota exceeded"),
    MessageId("name not usable here"),
    MessageId("reserved name"),
    MessageId("name too long"),
    MessageId("immutable file"),
    MessageId("append-only file"),
    MessageId("immutable folder"),
    MessageId("append-only folder"),
    MessageId("device error"),
    MessageId("no such folder"),
    MessageId("refused by the system"),
};
static_assert(std::size(kWords) == static_cast<std::size_t>(Refusal::Other) + 1,
              "a refusal without its words");

}  // namespace

const char* RefusalText(Refusal refusal) { return kWords[static_cast<std::size_t>(refusal)]; }

}  // namespace hizuke
