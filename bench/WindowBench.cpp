// SPDX-License-Identifier: MIT
// What the window adds to a run: the same two runs started by the window's buttons (progress
// bar, file list re-read) and by the engine with a host that does nothing, in alternate
// rounds on one corpus. Also the time to open the window on the corpus's folder.
//   hizuke-window-bench [--files N] [--rounds R] [--dir DIR] [--only window|engine]
// --only runs just one side, for a profiler.
// Needs a display; QT_QPA_PLATFORM=offscreen measures without one.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Corpus.h"
#include "engine/RenameRun.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/qt/QtForm.h"
#include "ui/Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

class SilentHost : public hizuke::RunHost {
 public:
  explicit SilentHost(std::string folder) : folder_(std::move(folder)) {}
  std::string CurrentFolder() override { return folder_; }
  void BeginProgress(std::size_t) override {}
  void StepProgress(const hizuke::FileOutcome&) override {}
  void EndProgress() override {}
  void RereadFileList() override {}

 private:
  std::string folder_;
};

template <typename Work>
double SecondsOf(Work&& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Options {
  std::size_t Files = 5001;
  int Rounds = 5;
  std::string Folder = "build/bench-corpus";
  std::string Only;
};

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--files") == 0) options.Files = std::stoul(argv[i + 1]);
    if (std::strcmp(argv[i], "--rounds") == 0) options.Rounds = std::stoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--dir") == 0) options.Folder = argv[i + 1];
    if (std::strcmp(argv[i], "--only") == 0) options.Only = argv[i + 1];
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  hizuke::TApplication application;
  hizuke::Application->Initialize(argv[0]);
  std::printf("making %zu files in %s\n", options.Files, options.Folder.c_str());
  const hizuke::bench::Corpus corpus =
      hizuke::bench::MakeCorpus(options.Folder, options.Files, 20261220);

  std::unique_ptr<hizuke::TForm1> form;
  bool opened = false;
  const double open = SecondsOf([&] {
    form = std::make_unique<hizuke::TForm1>();
    opened = form->DirectoryListBox1->SetDirectory(std::filesystem::absolute(corpus.Folder));
    hizuke::QtWindowOf(*form).show();
    QApplication::processEvents();
  });
  // The buttons run on whatever folder the window shows: never on any other than the corpus.
  if (!opened) {
    std::fprintf(stderr, "the window could not open %s\n", corpus.Folder.c_str());
    return 1;
  }
  SilentHost silent(corpus.Folder);
  std::vector<double> window, engine, ratios;
  for (int round = 0; round <= options.Rounds; ++round) {
    const auto byWindow = [&] {
      return options.Only == "engine" ? 0 : SecondsOf([&] {
        form->Button1->Clicked();
        form->Button2->Clicked();
      });
    };
    const auto byEngine = [&] {
      return options.Only == "window" ? 0 : SecondsOf([&] {
        hizuke::RunShortToLong(hizuke::RunTime::Default(), silent);
        hizuke::RunLongToShort(hizuke::RunTime::Default(), silent);
      });
    };
    // Each side goes first in every other round, so that neither gains from the other's pages
    // or pays for its leftovers.
    double windowSeconds = 0;
    double engineSeconds = 0;
    if (round % 2 == 0) {
      windowSeconds = byWindow();
      engineSeconds = byEngine();
    } else {
      engineSeconds = byEngine();
      windowSeconds = byWindow();
    }
    if (!hizuke::bench::HoldsShortNames(corpus)) {
      std::fprintf(stderr, "the folder does not hold its short names again\n");
      return 1;
    }
    if (round == 0) continue;  // warms the page cache
    window.push_back(windowSeconds);
    engine.push_back(engineSeconds);
    if (engineSeconds > 0) ratios.push_back(windowSeconds / engineSeconds);
  }
  std::vector<double> rereads;
  for (int i = 0; i < options.Rounds; ++i)
    rereads.push_back(SecondsOf([&] { form->FileListBox1->Reread(); }));
  std::printf("both runs, seconds, median of %d rounds\n", options.Rounds);
  std::printf("  by the window's buttons   %.3f\n", Median(window));
  std::printf("  by the engine, no host    %.3f\n", Median(engine));
  std::printf("  of which the file list's two re-reads  %.3f\n", 2 * Median(rereads));
  std::printf("opening the window on the folder  %.3f s, %d files listed\n", open,
              static_cast<int>(form->FileListBox1->Rows().size()));
  if (!ratios.empty()) {
    std::printf("window over engine, the rounds' own ratios: median %.3f (%.3f to %.3f)\n",
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
  }
  std::printf("window_over_engine=%.3f files=%zu platform=%s\n",
              ratios.empty() ? 0.0 : Median(ratios), corpus.Files.size(),
              qPrintable(QApplication::platformName()));
  return 0;
}
