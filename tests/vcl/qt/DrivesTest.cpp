// SPDX-License-Identifier: MIT
// The drive box beside a mount that does not answer: the window opens all the same. The
// window is opened in a process of its own, under a time limit, so that a regression shows
// as a failure and never as a test that hangs.
#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "platform/runtime/Drives.h"
#include "platform/vcl/qt/QtControls.h"
#include "tests/support/Mounts.h"
#include "tests/support/RunProgram.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/qt/UiTests.h"
#include "tests/vcl/qt/WindowFixture.h"

namespace hizuke::test {
namespace {

// Far more than the window takes to open; reached only when it waits on the mount.
constexpr double kOpenLimitSeconds = 10;

// The text after `label` up to the end of its line, in the program's output.
std::string LineAfter(const std::string& out, const std::string& label) {
  const std::size_t at = out.find(label);
  if (at == std::string::npos) return "(no " + label + ")";
  const std::size_t start = at + label.size();
  return out.substr(start, out.find('\n', start) - start);
}

// Continues the process at the end of the scope, on every path: another process may have
// stopped it.
class ContinuedAtEnd {
 public:
  explicit ContinuedAtEnd(pid_t pid) : pid_(pid) {}
  ~ContinuedAtEnd() { ::kill(pid_, SIGCONT); }
  ContinuedAtEnd(const ContinuedAtEnd&) = delete;
  ContinuedAtEnd& operator=(const ContinuedAtEnd&) = delete;

 private:
  pid_t pid_;
};

// LeakSanitizer's look at the program's end stops every thread first, and cannot stop one
// that waits on a FUSE mount: it would wait as long. The check is left out for the program
// that ends so; the other sanitizers stay.
std::vector<std::string> WithoutLeakCheck() {
#ifdef HIZUKE_UNDER_ASAN
  return {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
#else
  return {};
#endif
}

int RowNamed(const TCustomListBox& list, const std::string& name) {
  const std::vector<std::string> names = list.ItemNames();
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

class DrivesTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowOpensBesideAMountThatDoesNotAnswer() {
    TestMount mount(FileSystemKind::Bindfs);
    if (!mount.Mounted()) QSKIP(mount.WhyNot().c_str());
    const pid_t daemon = mount.DaemonPid();
    QVERIFY2(daemon > 0, "no bindfs daemon found for the mount");
    const TempFolder start;
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    ProgramResult probe;
    ProgramResult opened;
    {
      const StoppedProcess stopped(daemon);
      QVERIFY(stopped.Stopped());
      // The mount does hang: a look at a name in it gets no answer.
      probe = RunProgram({"/usr/bin/stat", mount.Path() + "/probe"}, "/", {.Seconds = 0.5});
      opened = RunProgram({program, "OpenWindow"}, start.Path(), {.Seconds = kOpenLimitSeconds});
    }
    QVERIFY2(probe.TimedOut, "the stopped daemon still answers");
    QVERIFY2(!opened.TimedOut, "the window did not open while a mount hung");
    QCOMPARE(opened.ExitCode, 0);
    QVERIFY2(opened.Out.find("drive " + mount.Path() + "\n") != std::string::npos,
             opened.Out.c_str());
    QVERIFY(opened.Out.find("opened\n") != std::string::npos);
  }

  // With the mount's daemon stopped, opening a folder on it and choosing its drive each give
  // up after a bound with the error of a drive that is not ready, and a timer of the window's
  // keeps firing: the window never stops answering for as long as 3 s. The window runs in a
  // process of its own under a time limit, which ends with its reads still waiting on the
  // mount; the daemon is continued and the mount taken away whatever became of it.
  void AHungVolumeNeverStopsTheWindowAnswering() {
    TestMount mount(FileSystemKind::Bindfs);
    if (!mount.Mounted()) QSKIP(mount.WhyNot().c_str());
    QCOMPARE(::mkdir((mount.Path() + "/sub").c_str(), 0755), 0);
    const pid_t daemon = mount.DaemonPid();
    QVERIFY2(daemon > 0, "no bindfs daemon found for the mount");
    const ContinuedAtEnd continued(daemon);
    const TempFolder start;
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    const ProgramResult used =
        RunProgram({program, "HungVolume", mount.Path(), std::to_string(daemon)}, start.Path(),
                   {.Seconds = 15, .Environment = WithoutLeakCheck()});
    qInfo("%s", used.Out.c_str());
    QVERIFY2(!used.TimedOut, "the window hung on the volume, or did not end");
    QCOMPARE(used.ExitCode, 0);
    const std::string notReady = "I/O ｴﾗｰ 21.";
    QCOMPARE(LineAfter(used.Out, "folder box: "), notReady);
    QCOMPARE(LineAfter(used.Out, "drive box: "), notReady);
    // The lists stay where they were: at the current folder, on its drive.
    QCOMPARE(LineAfter(used.Out, "folder: "), start.Path());
    QCOMPARE(LineAfter(used.Out, "drive: "), DriveRootOf(start.Path()));
    const int longest = std::stoi(LineAfter(used.Out, "longest wait ms: ").c_str());
    QVERIFY2(longest < 3000, used.Out.c_str());
    QVERIFY2(std::stoi(LineAfter(used.Out, "beats: ")) > 5, used.Out.c_str());
  }
};

}  // namespace

std::unique_ptr<QObject> MakeDrivesTest() { return std::make_unique<DrivesTest>(); }

int OpenWindowAndListDrives() {
  TForm1 form;
  form.Show();
  if (!QTest::qWaitForWindowExposed(&WindowOf(form))) return 1;
  const auto& box = dynamic_cast<const QComboBox&>(QtWidgetOf(*form.DriveComboBox1));
  if (box.count() != static_cast<int>(form.DriveComboBox1->Drives().size())) return 1;
  for (const TDrive& drive : form.DriveComboBox1->Drives()) {
    std::printf("drive %s\n", drive.Root.c_str());
  }
  std::printf("opened\n");
  return 0;
}

int UseTheWindowOnAHungVolume(const std::string& mount, pid_t daemon) {
  TForm1 form;
  const std::string current = RunTime::Default().CurrentDirectory();
  if (!form.DirectoryListBox1->SetDirectory(mount)) return 2;
  form.Show();
  if (!QTest::qWaitForWindowExposed(&WindowOf(form))) return 3;
  const int sub = RowNamed(*form.DirectoryListBox1, "sub");
  const std::vector<TDrive>& drives = form.DriveComboBox1->Drives();
  const auto onMount = std::find_if(drives.begin(), drives.end(),
                                    [&](const TDrive& drive) { return drive.Root == mount; });
  const auto onCurrent = std::find_if(drives.begin(), drives.end(), [&](const TDrive& drive) {
    return drive.Root == DriveRootOf(current);
  });
  if (sub < 0 || onMount == drives.end() || onCurrent == drives.end()) return 4;
  // Left stopped as the program ends: the reads still waiting on the mount must not hold its
  // end up. The test that started it continues the daemon.
  static const StoppedProcess* const stopped = new StoppedProcess(daemon);
  if (!stopped->Stopped()) return 5;

  // A timer's beats, and the longest time between two of them.
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  int beats = 0;
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [&] {
    longest = std::max(longest, clock.elapsed() - last);
    last = clock.elapsed();
    ++beats;
  });
  beat.start(50);
  auto& box = dynamic_cast<QComboBox&>(QtWidgetOf(*form.DriveComboBox1));
  QString folderBox, driveBox;
  const auto answer = [](QString& text) {
    return AnswerNextMessageBox(
        [&text](QWidget& shown) { text = static_cast<QMessageBox&>(shown).text(); });
  };
  // One step at a time, as a user takes them: open "sub" on the hung mount; choose the
  // current folder's drive, which answers; then the mount's drive.
  QTimer::singleShot(200, [&] {
    answer(folderBox);
    DoubleClickRow(*form.DirectoryListBox1, sub);
    QTimer::singleShot(200, [&] {
      emit box.activated(static_cast<int>(onCurrent - drives.begin()));
      answer(driveBox);
      emit box.activated(static_cast<int>(onMount - drives.begin()));
      QTimer::singleShot(200, [] { QApplication::exit(0); });
    });
  });
  QTimer::singleShot(12000, [] { QApplication::exit(1); });
  const int ended = QApplication::exec();
  std::printf("folder box: %s\ndrive box: %s\n", folderBox.toUtf8().constData(),
              driveBox.toUtf8().constData());
  std::printf("folder: %s\ndrive: %s\n", form.DirectoryListBox1->Directory().c_str(),
              form.DriveComboBox1->Drive().c_str());
  std::printf("longest wait ms: %lld\nbeats: %d\n", static_cast<long long>(longest), beats);
  std::fflush(stdout);
  return ended;
}

}  // namespace hizuke::test

#include "DrivesTest.moc"
