#pragma once

#include "desktop/Desktop.h"
#include "filesystem/FileSystem.h"
#include "state/RenameState.h"

namespace quorvane {

enum class RenameOutcome { Renamed, Unchanged, Failed };

struct RenameEntry {
    std::u16string oldPath;
    std::u16string newPath;
    RenameOutcome outcome = RenameOutcome::Unchanged;
    std::error_code error; // why it failed
};

// What a run did, entry by entry in list order.
struct RenameReport {
    bool ran = false; // false when a notice stopped the run before any rename
    std::u16string folder;
    std::vector<RenameEntry> entries;
    std::error_code launchError;

    std::size_t count(RenameOutcome outcome) const;
};

// The button "执行": checks the input, renames every chosen file in list order (an entry that
// fails is skipped, the rest go on), then FinishRun. Never replaces an existing file.
RenameReport RunRename(RenameState& state, FileSystem& fileSystem, Desktop& desktop);

// Asks whether to open the folder (listing the failures first), opens it on OK, and refreshes:
// every file of the folder lands in the chosen list with fresh companions.
void FinishRun(RenameState& state, FileSystem& fileSystem, Desktop& desktop, RenameReport& report);

// The completion question, with the failures of the report listed before it.
std::u16string CompletionQuestion(const RenameReport& report);

// The reason for a failed rename, in the words of the window.
std::u16string FailureReason(std::error_code error);

} // namespace quorvane
