// SPDX-License-Identifier: MIT
#pragma once

// The classes of control a layout may name, in one table for every toolkit. A toolkit gives
// its own class for each, in the order of the parameters below, and what its controls are
// made on (`Place`: the parent widget on Qt, the window and place on Win32); a class in the
// wrong place does not build.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/vcl/Button.h"
#include "platform/vcl/DesignError.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Image.h"

namespace hizuke {

template <class Place, class Button, class BitBtn, class Image, class DirectoryListBox,
          class FileListBox, class DriveComboBox>
class TControlClasses {
  static_assert(std::is_base_of_v<TButton, Button> && std::is_base_of_v<TBitBtn, BitBtn> &&
                    std::is_base_of_v<TImage, Image> &&
                    std::is_base_of_v<TDirectoryListBox, DirectoryListBox> &&
                    std::is_base_of_v<TFileListBox, FileListBox> &&
                    std::is_base_of_v<TDriveComboBox, DriveComboBox>,
                "each control class in its place");

 public:
  // The designed control, made by the toolkit's class for the class the design names;
  // EDesignError for a class that is not in the table.
  static std::unique_ptr<TControl> Make(const Place& place, TForm& owner,
                                        const TControlDesign& design) {
    const auto found = Makers().find(design.ClassName);
    if (found == Makers().end()) {
      throw EDesignError(design.Name + ": no control class " + design.ClassName);
    }
    return found->second(place, owner, design);
  }

 private:
  using Maker = std::unique_ptr<TControl> (*)(const Place&, TForm&, const TControlDesign&);

  template <class Control>
  static std::unique_ptr<TControl> New(const Place& place, TForm& owner,
                                       const TControlDesign& design) {
    return std::make_unique<Control>(place, owner, design);
  }

  static const std::map<std::string, Maker, std::less<>>& Makers() {
    static const std::map<std::string, Maker, std::less<>> makers = {
        {"TButton", &New<Button>},
        {"TBitBtn", &New<BitBtn>},
        {"TImage", &New<Image>},
        {"TDirectoryListBox", &New<DirectoryListBox>},
        {"TFileListBox", &New<FileListBox>},
        {"TDriveComboBox", &New<DriveComboBox>},
    };
    return makers;
  }
};

}  // namespace hizuke
