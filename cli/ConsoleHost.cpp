// SPDX-License-Identifier: MIT
#include "cli/ConsoleHost.h"

#include <algorithm>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Language.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::cli {
namespace {

// Follows a command through one or more runs, tells the user what became of each file, and adds up
// the totals for the closing summary. BeginRun and BeginProgress set up the counts of one run,
// StepProgress and GoesOnAfter take one file each, and EndProgress settles the files a stopped run
// did not get to. The members named run... start afresh with each run, while the other counts grow
// over the whole command. Summary, RefusalNotes and AllWentWell only read those totals, so they
// belong after the last EndProgress.
std::string Count(std::size_t count) { return std::to_string(count); }

// The summary line, one whole sentence for each of what a command can have met, so that a
// translation orders and joins the counts as its language does: a real run's and a dry one's.
struct SummaryForm {
  // Both patterns of a form take the same values in the same order, so Summary can fill either one
  // with the same list.
  const char* Done;
  const char* Planned;
};

// These are untranslated texts; Summary passes the chosen one to Translated when it is needed.
constexpr SummaryForm kPlain = {MessageId("%s selected, %s renamed, %s kept"),
                                MessageId("%s selected, %s would be renamed, %s would be kept")};
constexpr SummaryForm kFailed = {
    MessageId("%s selected, %s renamed, %s kept, %s failed"),
    MessageId("%s selected, %s would be renamed, %s would be kept, %s failed")};
// The 1 is part of the sentence, not a value: stoppedAt_ holds a single name, so there is no count
// to fill in.
constexpr SummaryForm kStopped = {
    MessageId("%s selected, %s renamed, %s kept, 1 stopped the run, %s not reached"),
    MessageId("%s selected, %s would be renamed, %s would be kept, 1 stopped the run, "
              "%s not reached")};
constexpr SummaryForm kFailedAndStopped = {
    MessageId("%s selected, %s renamed, %s kept, %s failed, 1 stopped the run, %s not reached"),
    MessageId("%s selected, %s would be renamed, %s would be kept, %s failed, 1 stopped the "
              "run, %s not reached")};

// The summary's sentences when companions went with the pictures: "R renamed with C
// companions", one form for each of the counts it has.
std::string CompanionSummary(bool planned, bool failed, bool stopped, std::size_t companions) {
  // The plural follows the companions, not the pictures: 3 pictures with 1 companion take the
  // singular form. Both forms still hold a %s for that number, which Summary fills in.
  const unsigned long n = companions;
  if (planned) {
    // Both flags together must be tested before either alone; a single test would match as well
    // and pick a sentence with one count too few.
    if (failed && stopped) {
      return TranslatedPlural(
          "%s selected, %s would be renamed with %s companion, %s would be kept, %s failed, 1 "
          "stopped the run, %s not reached",
          "%s selected, %s would be renamed with %s companions, %s would be kept, %s failed, 1 "
          "stopped the run, %s not reached",
          n);
    }
    if (failed) {
      return TranslatedPlural(
          "%s selected, %s would be renamed with %s companion, %s would be kept, %s failed",
          "%s selected, %s would be renamed with %s companions, %s would be kept, %s failed", n);
    }
    if (stopped) {
      return TranslatedPlural(
          "%s selected, %s would be renamed with %s companion, %s would be kept, 1 stopped the "
          "run, %s not reached",
          "%s selected, %s would be renamed with %s companions, %s would be kept, 1 stopped the "
          "run, %s not reached",
          n);
    }
    return TranslatedPlural("%s selected, %s would be renamed with %s companion, %s would be kept",
                            "%s selected, %s would be renamed with %s companions, %s would be kept",
                            n);
  }
  if (failed && stopped) {
    return TranslatedPlural(
        "%s selected, %s renamed with %s companion, %s kept, %s failed, 1 stopped the run, %s "
        "not reached",
        "%s selected, %s renamed with %s companions, %s kept, %s failed, 1 stopped the run, %s "
        "not reached",
        n);
  }
  if (failed) {
    return TranslatedPlural("%s selected, %s renamed with %s companion, %s kept, %s failed",
                            "%s selected, %s renamed with %s companions, %s kept, %s failed", n);
  }
  if (stopped) {
    return TranslatedPlural(
        "%s selected, %s renamed with %s companion, %s kept, 1 stopped the run, %s not reached",
        "%s selected, %s renamed with %s companions, %s kept, 1 stopped the run, %s not reached",
        n);
  }
  return TranslatedPlural("%s selected, %s renamed with %s companion, %s kept",
                          "%s selected, %s renamed with %s companions, %s kept", n);
}

}  // namespace

// Gives the untranslated word, which List passes to Translated. The last case leaves the switch
// for the final return, so every path returns a text.
const char* SourceWord(TimeSource source) {
  switch (source) {
    case TimeSource::FromTag:
      return MessageId("tag");
    case TimeSource::FromExif:
      return MessageId("exif");
    case TimeSource::FromLastWrite:
      break;
  }
  return MessageId("last-write");
}

// Brings the program's prefix itself, so the line goes to Console::Err; Console::Note would put
// the prefix there twice.
std::string FileErrorLine(const std::string& path, const std::string& message) {
  return std::string(ProgramPrefix) + path + ": " +
         WithFullStop(message, RunTime::Default().CharWidth());
}

// GoesOnAfter joins runFolder and a file name with nothing between them, so runFolder must end in
// its delimiter. folder is the one named in the waiting message. The console is held by reference
// and must outlive the host.
ConsoleHost::ConsoleHost(std::string folder, std::string runFolder, ConsoleOptions options,
                         Console& console)
    : folder_(std::move(folder)),
      runFolder_(std::move(runFolder)),
      options_(options),
      console_(console) {}

// Said at once, whatever the options: a command that seems to hang should tell why.
void ConsoleHost::WaitingForFolder(const std::string&) {
  console_.Note(FormatText(Translated("waiting for another run on %s to end"), {folder_}));
  std::fflush(stderr);
}

// Clears the counts of one run only. The totals, the refusals and the names already told stay, as
// the summary covers all runs of the command.
void ConsoleHost::BeginRun() {
  runSelected_ = 0;
  runDone_ = 0;
  runRenamed_ = 0;
  runBytes_ = 0;
  runStart_ = ProgressClock::now();
  runPassedOver_.clear();
}

void ConsoleHost::BeginProgress(std::size_t count) { runSelected_ = count; }

// A rename is counted each time, a refusal only when FirstTime accepts the name: a kept file still
// has its old name, so a further run can meet it again, and it must not be counted or told twice.
// An outcome that is not renamed must have Refused set, as it is dereferenced here.
void ConsoleHost::StepProgress(const FileOutcome& outcome) {
  if (outcome.Renamed()) {
    ++selected_;
    ++renamed_;
    ++runRenamed_;
    companions_ += outcome.Companions.size();
    List(outcome);
    TellGroup(outcome);
  } else if (FirstTime(outcome.OldName)) {
    ++selected_;
    ++kept_;
    // One entry for each reason, in the order the reasons were first met; RefusalNotes keeps that
    // order.
    const auto known = std::find_if(refusals_.begin(), refusals_.end(), [&](const auto& refusal) {
      return refusal.first == *outcome.Refused;
    });
    if (known == refusals_.end()) {
      refusals_.emplace_back(*outcome.Refused, 1);
    } else {
      ++known->second;
    }
    List(outcome);
    TellGroup(outcome);
  }
  // Done for a repeated refusal too, so that runDone_ keeps up with the number of files in this
  // run.
  Step(outcome.BytesRead);
}

// Returns whether the run should go on. Without an error to tell, it stops even under KeepGoing. A
// stop leaves the counting to EndProgress and does not call Step, so the file that stopped the run
// is not among runDone_.
bool ConsoleHost::GoesOnAfter(const std::string& name, const Exception* error) {
  if (!options_.KeepGoing || error == nullptr) {
    stoppedAt_ = name;
    return false;
  }
  if (FirstTime(name)) {
    ++selected_;
    ++failed_;
    console_.Err(FileErrorLine(runFolder_ + name, error->Message()));
  }
  // The failed file is done as far as progress goes, but adds no bytes.
  Step(0);
  return true;
}

// The counts come before the early returns because EndProgress needs runDone_ even when no
// progress line is shown.
void ConsoleHost::Step(std::uint64_t bytes) {
  ++runDone_;
  runBytes_ += bytes;
  if (!options_.ShowProgress) return;
  const ProgressClock::time_point now = ProgressClock::now();
  if (!pace_.Due(now)) return;
  const double seconds = std::chrono::duration<double>(now - runStart_).count();
  console_.DrawProgress(ProgressText({runDone_, runSelected_, runBytes_, seconds}));
}

// Lists on stdout, and only for a dry or verbose run; otherwise the summary and the notes have to
// do.
void ConsoleHost::List(const FileOutcome& outcome) {
  if (!options_.DryRun && !options_.Verbose) return;
  if (outcome.Refused) {
    ListKept(outcome);
    return;
  }
  if (options_.ShowSources && outcome.Source) {
    console_.Out(
        FormatText(Translated("%s -> %s  (time from %s)"),
                   {outcome.OldName, outcome.NewName, Translated(SourceWord(*outcome.Source))}));
  } else {
    console_.Out(FormatText(Translated("%s -> %s"), {outcome.OldName, outcome.NewName}));
  }
  // Beneath their picture, indented: they were renamed before it, and go with it.
  for (const CompanionMove& move : outcome.Companions) {
    console_.Out("  " + FormatText(Translated("%s -> %s"), {move.OldName, move.NewName}));
  }
}

// Needs Refused to be set, which List has checked. A dry run shows the planned name as well, "old
// -> new  (reason: would be kept)", while a real one says "old: kept (reason)". StoppedBy, when
// there is one, follows the reason.
void ConsoleHost::ListKept(const FileOutcome& outcome) {
  const std::string reason = Translated(RefusalText(*outcome.Refused));
  if (outcome.StoppedBy) {
    console_.Out(options_.DryRun
                     ? FormatText(Translated("%s -> %s  (%s: %s; would be kept)"),
                                  {outcome.OldName, outcome.NewName, reason, *outcome.StoppedBy})
                     : FormatText(Translated("%s: kept (%s: %s)"),
                                  {outcome.OldName, reason, *outcome.StoppedBy}));
    return;
  }
  console_.Out(options_.DryRun
                   ? FormatText(Translated("%s -> %s  (%s: would be kept)"),
                                {outcome.OldName, outcome.NewName, reason})
                   : FormatText(Translated("%s: kept (%s)"), {outcome.OldName, reason}));
}

void ConsoleHost::TellLeftAlone(const std::string& name, const char* why) {
  // Told once in the whole command, as BeginRun does not clear this set. The name alone is the
  // key, so a second reason for the same name is not told.
  if (!toldLeftAlone_.insert(name).second) return;
  const std::string line = FormatText(Translated("%s: left alone (%s)"), {name, Translated(why)});
  // Follows Verbose alone: a dry run without it gets this as a note on stderr, apart from its list
  // on stdout.
  if (options_.Verbose) {
    console_.Out(line);
  } else {
    console_.Note(line);
  }
}

void ConsoleHost::TellGroup(const FileOutcome& outcome) {
  const bool listed = options_.DryRun || options_.Verbose;
  for (const std::string& name : outcome.Ambiguous) {
    TellLeftAlone(name, MessageId("it could go with more than one picture"));
  }
  // One the search passed over as a picture is counted with the others it could not name.
  for (const std::string& name : outcome.Unnamed) {
    if (std::find(runPassedOver_.begin(), runPassedOver_.end(), name) != runPassedOver_.end()) {
      continue;
    }
    TellLeftAlone(name, MessageId("characters the code page cannot hold"));
  }
  // The name the user will find the picture under after this outcome.
  const std::string& picture = outcome.Renamed() ? outcome.NewName : outcome.OldName;
  for (const ApartCompanion& apart : outcome.Apart) {
    // Counted so that AllWentWell is false even when every picture was renamed. The note below is
    // written whatever the options.
    ++apart_;
    console_.Note(FormatText(
        Translated("%s is apart from its picture %s: it could not be renamed to %s (%s)"),
        {apart.Name, picture, apart.Wanted, Translated(RefusalText(apart.Why))}));
  }
  // A listed run has already shown StoppedBy through ListKept, so this note is for the others.
  // Refused must be set along with StoppedBy, as it is dereferenced below.
  if (outcome.StoppedBy && !listed) {
    const std::size_t count = outcome.Companions.size();
    console_.Note(
        FormatText(TranslatedPlural("%s and its %s companion kept their names: %s (%s)",
                                    "%s and its %s companions kept their names: %s (%s)", count),
                   {outcome.OldName, Count(count), *outcome.StoppedBy,
                    Translated(RefusalText(*outcome.Refused))}));
  }
}

void ConsoleHost::EndProgress() {
  console_.EraseProgress();
  // With 10 files selected, 4 done and a stop at the fifth, 10 - 4 - 1 = 5 were not reached, and
  // selected_ grows from 4 by 1 and 5 to 10. The comparison keeps the subtraction from going below
  // zero. Call this once for each run: a second call would add the rest again.
  if (stoppedAt_ && runSelected_ > runDone_) {
    if (FirstTime(*stoppedAt_)) ++selected_;
    notReached_ += runSelected_ - runDone_ - 1;
    selected_ += runSelected_ - runDone_ - 1;
  }
}

std::string ConsoleHost::Summary() const {
  const bool failed = failed_ > 0;
  const bool stopped = stoppedAt_.has_value();
  const std::string selected = Count(selected_);
  const std::string renamed = Count(renamed_);
  const std::string kept = Count(kept_);
  // Without companions the shorter forms are used, so that no summary says "with 0 companions".
  if (companions_ > 0) {
    const std::string pattern = CompanionSummary(options_.DryRun, failed, stopped, companions_);
    const std::string companions = Count(companions_);
    // The same two flags chose the pattern, so each list of values must match its sentence in
    // number and order. A change to a sentence in CompanionSummary or in a SummaryForm has to be
    // made here too.
    if (failed && stopped) {
      return FormatText(pattern,
                        {selected, renamed, companions, kept, Count(failed_), Count(notReached_)});
    }
    if (failed) return FormatText(pattern, {selected, renamed, companions, kept, Count(failed_)});
    if (stopped) {
      return FormatText(pattern, {selected, renamed, companions, kept, Count(notReached_)});
    }
    return FormatText(pattern, {selected, renamed, companions, kept});
  }
  const SummaryForm& form =
      failed ? (stopped ? kFailedAndStopped : kFailed) : (stopped ? kStopped : kPlain);
  const std::string pattern = Translated(options_.DryRun ? form.Planned : form.Done);
  if (failed && stopped) {
    return FormatText(pattern, {selected, renamed, kept, Count(failed_), Count(notReached_)});
  }
  if (failed) return FormatText(pattern, {selected, renamed, kept, Count(failed_)});
  if (stopped) return FormatText(pattern, {selected, renamed, kept, Count(notReached_)});
  return FormatText(pattern, {selected, renamed, kept});
}

std::vector<std::string> ConsoleHost::RefusalNotes() const {
  std::vector<std::string> notes;
  for (const auto& [refusal, count] : refusals_) {
    // A taken name gets no note of its own; it is in the summary's kept count and does not make
    // AllWentWell false.
    if (refusal == Refusal::NameTaken) continue;
    const char* pattern =
        options_.DryRun ? MessageId("%s would be kept: %s") : MessageId("%s kept: %s");
    notes.push_back(
        FormatText(Translated(pattern), {Count(count), Translated(RefusalText(refusal))}));
  }
  return notes;
}

bool ConsoleHost::AllWentWell() const {
  // True for an empty list as well, so a command that refused nothing passes this test.
  const bool onlyTaken = std::all_of(refusals_.begin(), refusals_.end(), [](const auto& refusal) {
    return refusal.first == Refusal::NameTaken;
  });
  return !stoppedAt_ && failed_ == 0 && apart_ == 0 && onlyTaken;
}

}  // namespace hizuke::cli
