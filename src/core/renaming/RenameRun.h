#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/ports/Desktop.h"
#include "core/ports/Progress.h"
#include "core/renaming/RenameReport.h"
#include "core/state/RenameState.h"

#include <optional>
#include <string_view>

namespace quorvane {

// Why the run refuses to start (nothing chosen, no folder, the mode's text empty), or nothing
// when it would run.
std::optional<NoticeKind> RunRefusal(const RenameState& state);

// An entry's outcome where it is settled without asking the file system (no old path, an unsafe
// new name, the same name, a name the folder's kind of file system refuses), or nothing when
// only the rename can tell. The plan decides so too.
struct Settled {
    RenameOutcome outcome;
    std::error_code error;
};
std::optional<Settled> SettledWithoutCall(const RenameState& state, std::size_t position,
                                          std::u16string_view newName);

// The run button: checks the input, renames every chosen file in list order (an entry that
// fails is skipped, the rest go on), then FinishRun. Never replaces an existing file. When
// `progress` says stop, the run ends after the rename in hand, undoes nothing, and reports the
// entries it did not reach as NotAttempted.
RenameReport RunRename(RenameState& state, FileSystem& fileSystem, Desktop& desktop,
                       Progress* progress = nullptr);

// Renames the files that the last run renamed back to their old names, after asking: in reverse
// list order, never replacing; an entry that cannot go back fails alone. Then reports and
// refreshes as a run does, in the last run's folder. With nothing to undo it says so. It can be
// stopped as a run can.
RenameReport UndoLastRun(RenameState& state, FileSystem& fileSystem, Desktop& desktop,
                         const RenameReport& lastRun, Progress* progress = nullptr);

// What is still to undo after `undo` of `lastRun` was stopped: the renames it did not reach,
// as a run that made them. Empty when the undo reached every entry.
RenameReport LeftToUndo(const RenameReport& lastRun, const RenameReport& undo);

// The pass of a run alone: every chosen entry renamed in list order, an entry that fails
// skipped. No question, no refresh. Where no entry's outcome depends on another's, the renames
// go in the order the folder listed the files when last read, which every folder finds
// quickest, with the same outcomes; a stop then leaves unreached the entries it listed last.
RenameReport RenameEntries(const RenameState& state, FileSystem& fileSystem,
                           Progress* progress = nullptr);

// The refresh after a run: every plain file of the folder in the chosen list, in name order,
// with its companions; the candidate list empty. The run's report, where given, is packed once
// the state no longer shares its names.
void RefreshAfterRun(RenameState& state, FileSystem& fileSystem, RenameReport* report = nullptr);

// Asks whether to open the folder (listing the failures first), opens it on OK, and refreshes:
// every file of the folder lands in the chosen list with fresh companions.
void FinishRun(RenameState& state, FileSystem& fileSystem, Desktop& desktop, RenameReport& report);

// What the completion question tells of a run: its counts and its first failures.
RunSummary SummaryOf(const RenameReport& report);

} // namespace quorvane
