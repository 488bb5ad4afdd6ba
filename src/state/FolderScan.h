#pragma once

#include "filesystem/FileSystem.h"
#include "state/RenameState.h"

namespace quorvane {

// Appends the plain, visible files of FolderPath to CandidateList in name order, and keeps the
// folder's other names in UnlistedNames (replacing what a scan left there). An empty
// folder path lists nothing; an unreadable folder or entry is passed over. Returns the
// enumeration's error, if any, for callers that want it; what was read before it is kept.
std::error_code ScanFolder(RenameState& state, FileSystem& fileSystem);

// Starts afresh: empties the five lists, sets the candidate colour to black, scans.
std::error_code LoadFolder(RenameState& state, FileSystem& fileSystem);

} // namespace quorvane
