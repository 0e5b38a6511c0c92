// SPDX-License-Identifier: MIT
#pragma once

// How a toolkit makes the controls a layout names, from the table of its own control classes
// that it keeps beside their declarations (qt/QtControls.h, win32/Win32Controls.h). Each class
// answers to the ClassName of the control-layer class it derives from, so a table is a list
// of classes: none can be filed under another's name, and a new one is one more entry.

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/vcl/Control.h"
#include "platform/vcl/DesignError.h"

namespace hizuke {

template <class... Classes>
consteval bool DistinctClassNames() {
  const std::string_view names[] = {Classes::ClassName...};
  for (std::size_t i = 0; i < sizeof...(Classes); ++i) {
    for (std::size_t j = i + 1; j < sizeof...(Classes); ++j) {
      if (names[i] == names[j]) return false;
    }
  }
  return true;
}

// `Place` is what a toolkit makes its controls on: the parent widget on Qt, the window and
// place on Win32.
template <class Place, class... Classes>
class TControlClasses {
  static_assert((std::is_base_of_v<TControl, Classes> && ...), "a control class is a TControl");
  static_assert((std::is_constructible_v<Classes, const Place&, TForm&, const TControlDesign&> &&
                 ...),
                "a control class is made on the toolkit's place, for its form, from its design");
  static_assert(DistinctClassNames<Classes...>(), "two control classes answer to one name");

 public:
  // The designed control, made by the class that answers to the name the design gives;
  // EDesignError for a name no class answers to.
  static std::unique_ptr<TControl> Make(const Place& place, TForm& owner,
                                        const TControlDesign& design) {
    std::unique_ptr<TControl> made;
    ((design.ClassName == Classes::ClassName &&
      (made = std::make_unique<Classes>(place, owner, design))) ||
     ...);
    if (made == nullptr) throw EDesignError(design.Name + ": no control class " + design.ClassName);
    return made;
  }
};

}  // namespace hizuke
