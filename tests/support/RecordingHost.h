// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "engine/RunHost.h"

namespace hizuke::test {

// A run host that writes down every call, in order, so a test can see what the window or
// the command line would have been asked to do.
class RecordingHost : public RunHost {
 public:
  explicit RecordingHost(std::string folder) : folder_(std::move(folder)) {}

  std::string CurrentFolder() override { return folder_; }
  void BeginProgress(std::size_t count) override {
    Events.push_back("begin " + std::to_string(count));
  }
  void StepProgress(const FileOutcome& outcome) override {
    Outcomes.push_back(outcome);
    Events.push_back("step");
  }
  void EndProgress() override { Events.push_back("end"); }
  void RereadFileList() override { Events.push_back("reread"); }
  void PassedOver(const std::string& name) override { PassedOverNames.push_back(name); }

  std::vector<std::string> Events;
  std::vector<FileOutcome> Outcomes;
  std::vector<std::string> PassedOverNames;

 private:
  std::string folder_;
};

}  // namespace hizuke::test
