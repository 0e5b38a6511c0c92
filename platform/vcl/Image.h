// SPDX-License-Identifier: MIT
#pragma once

#include "platform/vcl/Control.h"

namespace hizuke {

// A picture, drawn at its natural size from the top-left corner; it takes no focus.
class TImage : public TControl {
 public:
  static constexpr std::string_view ClassName = "TImage";
  using TControl::TControl;
};

}  // namespace hizuke
