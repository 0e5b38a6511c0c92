// SPDX-License-Identifier: MIT
#include "platform/vcl/DirectoryListBox.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Listings.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/RunTime.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Form.h"

namespace hizuke {
// A current folder on a volume that does not answer is no reason not to start: the root is
// tried instead, and failing that the list starts empty.
void TDirectoryListBox::Loaded(const TControlDesign& design) {
  TCustomListBox::Loaded(design);
  RunTime& files = Owner().Files();
  const std::string current = files.CurrentDirectory();
  for (const std::string& folder : {current, PathRoot(current)}) {
    try {
      if (SetDirectory(folder)) return;
    } catch (const EInOutError&) {
    }
  }
}

void TDirectoryListBox::Bind(const TControlDesign& design) {
  const std::string_view fileList = design.Setting("FileList");
  if (fileList.empty()) return;
  auto* list = Owner().FindControl<TFileListBox>(fileList);
  if (list == nullptr) throw EDesignError(Name() + ": no file list " + std::string(fileList));
  SetFileList(list);
}

bool TDirectoryListBox::SetDirectory(const std::string& directory) {
  // The rows are built from the path itself, so it must start at a root.
  const std::string root = PathRoot(directory);
  if (root.empty() || directory.compare(0, root.size(), root) != 0) return false;
  TSubfolders subfolders = ReadSubfolders(Owner().Files(), directory);
  if (!subfolders.IsFolder) return false;
  directory_ = WithoutTrailingDelimiter(directory);
  Rebuild(std::move(subfolders.Names));
  if (fileList_ != nullptr) fileList_->SetDirectory(directory_);
  if (driveCombo_ != nullptr) driveCombo_->ShowDriveOf(directory_);
  return true;
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList) {
  fileList_ = fileList;
  // Bind comes after Loaded, so the file list catches up here with the folder opened there.
  if (fileList_ != nullptr) fileList_->SetDirectory(directory_);
}

void TDirectoryListBox::OpenRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rowPaths_.size()) return;
  SetDirectory(rowPaths_[static_cast<std::size_t>(row)]);
}

void TDirectoryListBox::Rebuild(std::vector<std::string> subfolders) {
  std::vector<TListRow> rows;
  rowPaths_.clear();
  AddAncestors(rows);
  const int current = static_cast<int>(rows.size()) - 1;
  AddSubfolders(rows, static_cast<int>(rows.size()), std::move(subfolders));
  SetRows(std::move(rows), current);
}

// The root, then each folder on the way down to the current one, each shown by its own name.
// The walk goes by characters: the second byte of a double-byte character is no delimiter.
void TDirectoryListBox::AddAncestors(std::vector<TListRow>& rows) {
  const RunTime& files = Owner().Files();
  const std::string root = PathRoot(directory_);
  rows.push_back({root, 0, TRowGlyph::OpenFolder});
  rowPaths_.push_back(root);
  std::size_t start = root.size();
  int level = 1;
  // With /usr/lib, start is 1; the delimiter at 4 gives the row usr with path /usr, and the end at
  // 8 gives lib with the whole path. start then becomes 9, past the end, and the loop stops. A
  // bare root never enters it.
  for (std::size_t at = start; start < directory_.size();) {
    const bool end = at >= directory_.size();
    if (end || directory_[at] == files.PathDelimiter()) {
      rows.push_back({directory_.substr(start, at - start), level++, TRowGlyph::OpenFolder});
      rowPaths_.push_back(directory_.substr(0, at));
      start = at + 1;
      at = start;
      continue;
    }
    at += files.CharWidth()(std::string_view(directory_).substr(at));
  }
}

void TDirectoryListBox::AddSubfolders(std::vector<TListRow>& rows, int level,
                                      std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), NameLess);
  for (const std::string& name : names) {
    rows.push_back({name, level, TRowGlyph::ClosedFolder});
    rowPaths_.push_back(JoinPath(directory_, name));
  }
}

}  // namespace hizuke
