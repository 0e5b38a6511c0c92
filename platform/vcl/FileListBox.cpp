// SPDX-License-Identifier: MIT
#include "platform/vcl/FileListBox.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Listings.h"
#include "platform/runtime/Paths.h"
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

// A folder whose volume does not answer in time shows no files, and says so.
void TFileListBox::Reread() {
  std::vector<std::string> names;
  try {
    // No attribute bits: neither folders nor hidden entries are listed.
    if (!directory_.empty()) names = ReadNames(Owner().Files(), JoinPath(directory_, mask_), 0);
  } catch (const EInOutError&) {
    SetRows({}, -1);
    throw;
  }
  std::sort(names.begin(), names.end(), NameLess);
  std::vector<TListRow> rows;
  rows.reserve(names.size());
  for (std::string& name : names) rows.push_back({std::move(name), 0, TRowGlyph::None});
  SetRows(std::move(rows), -1);
}

}  // namespace hizuke
