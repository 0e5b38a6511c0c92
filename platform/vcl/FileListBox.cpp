// SPDX-License-Identifier: MIT
#include "FileListBox.h"

#include <algorithm>

#include "Text.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {

TFileListBox::TFileListBox(QWidget* parent) : TCustomListBox(parent) {}

void TFileListBox::Loaded() {
  TCustomListBox::Loaded();
  const QString mask = DesignedText(*this, "Mask");
  if (!mask.isEmpty()) SetMask(FromDisplayText(mask));
}

void TFileListBox::SetDirectory(const std::string& directory) {
  directory_ = directory;
  Update();
}

void TFileListBox::SetMask(const std::string& mask) {
  mask_ = mask;
  Update();
}

void TFileListBox::Update() {
  clear();
  if (directory_.empty()) return;
  std::vector<std::string> names;
  // No attribute bits: neither folders nor hidden entries are listed.
  const auto search = RunTime::Default().FindFirst(JoinPath(directory_, mask_), 0);
  for (std::string name; search->Next(name);) names.push_back(name);
  std::sort(names.begin(), names.end(), NameLess);
  for (const std::string& name : names) AddItem(name, 0, QIcon());
}

}  // namespace hizuke
