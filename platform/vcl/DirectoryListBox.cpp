// SPDX-License-Identifier: MIT
#include "DirectoryListBox.h"

#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

#include "Application.h"
#include "FileListBox.h"
#include "Form.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {
namespace {

// "/a/b/" and "/a/b" are one folder; the root keeps its only delimiter.
std::string WithoutTrailingDelimiter(std::string path, char delimiter) {
  while (path.size() > 1 && path.back() == delimiter) path.pop_back();
  return path;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : TCustomListBox(parent) {
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { CallHandler([&] { OpenRow(row(item)); }); });
  if (!SetDirectory(RunTime::Default().CurrentDirectory())) {
    SetDirectory(std::string(1, RunTime::Default().PathDelimiter()));
  }
}

void TDirectoryListBox::Bind(TForm& form) {
  const QString fileList = DesignedText(*this, "FileList");
  if (!fileList.isEmpty()) SetFileList(form.findChild<TFileListBox*>(fileList));
}

bool TDirectoryListBox::SetDirectory(const std::string& directory) {
  RunTime& runTime = RunTime::Default();
  // The rows are built from the path itself, so it must start at the root.
  if (directory.empty() || directory.front() != runTime.PathDelimiter()) return false;
  if (!runTime.DirectoryExists(directory)) return false;
  directory_ = WithoutTrailingDelimiter(directory, runTime.PathDelimiter());
  Rebuild();
  if (fileList_ != nullptr) fileList_->SetDirectory(directory_);
  emit DirectoryChanged(directory_);
  return true;
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList) {
  fileList_ = fileList;
  if (fileList_ != nullptr) fileList_->SetDirectory(directory_);
}

void TDirectoryListBox::OpenRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rowPaths_.size()) return;
  SetDirectory(rowPaths_[static_cast<std::size_t>(row)]);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    CallHandler([this] { OpenRow(currentRow()); });
    return;
  }
  TCustomListBox::keyPressEvent(event);
}

void TDirectoryListBox::Rebuild() {
  clear();
  rowPaths_.clear();
  AddAncestors();
  setCurrentRow(count() - 1);
  AddSubfolders(count());
}

// The root, then each folder on the way down to the current one, each shown by its own name.
void TDirectoryListBox::AddAncestors() {
  const char delimiter = RunTime::Default().PathDelimiter();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const std::string root(1, delimiter);
  AddItem(root, 0, open);
  rowPaths_.push_back(root);
  std::size_t start = 1;
  int level = 1;
  while (start < directory_.size()) {
    std::size_t end = directory_.find(delimiter, start);
    if (end == std::string::npos) end = directory_.size();
    AddItem(std::string_view(directory_).substr(start, end - start), level++, open);
    rowPaths_.push_back(directory_.substr(0, end));
    start = end + 1;
  }
}

void TDirectoryListBox::AddSubfolders(int level) {
  RunTime& runTime = RunTime::Default();
  std::vector<std::string> names;
  const auto search = runTime.FindFirst(JoinPath(directory_, "*"), faDirectory);
  for (std::string name; search->Next(name);) {
    if (runTime.DirectoryExists(JoinPath(directory_, name))) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), NameLess);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const std::string& name : names) {
    AddItem(name, level, closed);
    rowPaths_.push_back(JoinPath(directory_, name));
  }
}

}  // namespace hizuke
