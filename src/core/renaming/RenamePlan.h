#pragma once

#include "core/ports/Desktop.h"
#include "core/state/RenameState.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quorvane {

// What the run would do with one chosen entry.
enum class Verdict : std::uint8_t {
    Renamed,
    Unchanged,
    NotAllowed,     // a name the run or the file system refuses
    TooLong,        // a name or path too long for the platform
    TargetExists,   // a file of the folder that stays where it is holds the new name
    TakenByLater,   // the new name is still held by a file that the pass renames later
    TakenByEarlier, // an earlier entry of the list takes the same new name
    Gone,           // the file is not among the names last read
    TooComplex,     // the find pattern reached its match limits on the name
    BadPattern,     // the find pattern or its replacement cannot be used: the run refuses
};

// The run foretold from the state alone: each chosen position's verdict, or the notice with
// which the run would refuse to start. The folder as last read is the candidate list, the
// chosen files' old names and the names no list shows.
struct RenamePlan {
    std::optional<NoticeKind> refusal;
    std::vector<Verdict> verdicts;
    // The new names, where the plan had to make them: the chosen entries are not the names
    // themselves (another mode, or a Prefix preview owed).
    EntryList newNames;

    std::size_t count(Verdict verdict) const;
};

// Simulates the pass in list order by the run's own rules, in time linear in the lists.
RenamePlan PlanRename(const RenameState& state);
// The same, on a thread of its own: nothing once `stop` is asked, which it notices within a
// thousand entries.
std::optional<RenamePlan> PlanRename(const RenameState& state, std::stop_token stop);

bool IsFailure(Verdict verdict);
// The error the run reports for an entry of this verdict (none for renamed or unchanged).
std::error_code ErrorOfVerdict(Verdict verdict);

} // namespace quorvane
