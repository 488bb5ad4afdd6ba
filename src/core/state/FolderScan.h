#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/ports/Progress.h"
#include "core/state/RenameState.h"

namespace quorvane {

// Appends the plain, visible files of FolderPath to CandidateList in name order, and keeps the
// folder's other names in UnlistedNames (replacing what a scan left there). An empty
// folder path lists nothing; an unreadable folder or entry is passed over. Returns the
// enumeration's error, if any, for callers that want it; what was read before it is kept.
// `progress` is told the names read so far and may stop the scan, which keeps what it read.
// `expectedEntries`, where the caller knows about how many the folder holds, sizes the listing
// once instead of letting it grow by doubling.
std::error_code ScanFolder(RenameState& state, FileSystem& fileSystem, Progress* progress = nullptr,
                           std::size_t expectedEntries = 0);

// The start of a load: empties the five lists and the selections, sets the candidate colour
// to black.
void StartLoad(RenameState& state);

// Starts afresh (StartLoad), then scans.
std::error_code LoadFolder(RenameState& state, FileSystem& fileSystem,
                           Progress* progress = nullptr);

} // namespace quorvane
