/*
 * Fills the candidate list from one folder. ScanFolder sorts the plain visible files by name and
 * sets the other entries aside; LoadFolder clears the lists and selections before scanning.
 */
#include "state/FolderScan.h"

#include "state/NameOrder.h"

namespace quorvane {

std::error_code ScanFolder(RenameState& state, FileSystem& fileSystem)
{
    // An empty folder path would otherwise name the root folder.
    state.UnlistedNames.clear();
    if (state.FolderPath.empty())
        return {};
    std::vector<FolderEntry> entries;
    // Entries read before an error are still split, sorted and listed.
    const std::error_code error = fileSystem.listFolder(state.FolderPath, entries);
    std::vector<std::u16string> names;
    names.reserve(entries.size());
    for (FolderEntry& entry : entries) {
        if (entry.kind == EntryKind::File && !entry.hidden)
            names.push_back(std::move(entry.name));
        else
            state.UnlistedNames.push_back(std::move(entry.name));
    }
    SortNames(names);
    EntryList& candidates = state.CandidateList;
    // An empty list takes the sorted names whole. Otherwise they go after the existing entries, so
    // name order holds only within this scan's names.
    if (candidates.empty()) {
        candidates = std::move(names);
    } else {
        candidates.reserve(candidates.size() + names.size());
        for (std::u16string& name : names)
            candidates.push_back(std::move(name));
    }
    return error;
}

std::error_code LoadFolder(RenameState& state, FileSystem& fileSystem)
{
    state.ChosenList.clear();
    state.OldPathList.clear();
    state.ExtensionList.clear();
    state.CandidateList.clear();
    state.BaseList.clear();
    state.CandidateSelection.reset();
    state.ChosenSelection.reset();
    state.CandidateColour = Black;
    return ScanFolder(state, fileSystem);
}

} // namespace quorvane
