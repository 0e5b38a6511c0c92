// SPDX-License-Identifier: MIT
#include "platform/vcl/FileListBox.h"

#include <algorithm>

#include "platform/runtime/Drives.h"
#include "platform/runtime/RunTime.h"
#include "platform/vcl/Form.h"

namespace hizuke {

// Lists the names in one folder that match a mask; a change of either reads the folder again.
// Setting the mask here costs no search, since directory_ stays empty until the folder list binds
// and passes its folder on.
void TFileListBox::Loaded(const TControlDesign& design) {
  TCustomListBox::Loaded(design);
  const std::string_view mask = design.Setting("Mask");
  if (!mask.empty()) SetMask(std::string(mask));
}

void TFileListBox::SetDirectory(const std::string& directory) {
  directory_ = directory;
  Reread();
}

void TFileListBox::SetMask(const std::string& mask) {
  mask_ = mask;
  Reread();
}

void TFileListBox::Reread() {
  std::vector<TListRow> rows;
  // With no folder set, the empty rows still go to SetRows, which clears an earlier listing.
  if (!directory_.empty()) {
    RunTime& files = Owner().Files();
    std::vector<std::string> names;
    // No attribute bits: neither folders nor hidden entries are listed.
    const auto search = files.FindFirst(JoinPath(directory_, mask_), 0);
    for (std::string name; search->Next(name);) names.push_back(name);
    std::sort(names.begin(), names.end(), NameLess);
    for (std::string& name : names) rows.push_back({std::move(name), 0, TRowGlyph::None});
  }
  SetRows(std::move(rows), -1);
}

}  // namespace hizuke
