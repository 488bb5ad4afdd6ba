#include "core/state/FolderScan.h"

#include "core/state/NameOrder.h"
#include "core/state/ProgressGate.h"

namespace quorvane {

namespace {

class GatedListing final : public ListingProgress {
public:
    explicit GatedListing(Progress* progress) : m_gate(progress, LongWork::FolderRead, {}) {}
    bool keepReading(std::size_t read) override { return m_gate.keepGoing(read); }

private:
    ProgressGate m_gate;
};

} // namespace

std::error_code ScanFolder(RenameState& state, FileSystem& fileSystem, Progress* progress)
{
    // An empty folder path would otherwise name the root folder.
    state.UnlistedNames.clear();
    if (state.FolderPath.empty())
        return {};
    std::vector<FolderEntry> entries;
    std::error_code error;
    if (progress == nullptr) {
        error = fileSystem.listFolder(state.FolderPath, entries);
    } else {
        GatedListing listing(progress);
        error = fileSystem.listFolder(state.FolderPath, entries, &listing);
    }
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
    if (candidates.empty()) {
        candidates = std::move(names);
    } else {
        candidates.reserve(candidates.size() + names.size());
        for (std::u16string& name : names)
            candidates.push_back(std::move(name));
    }
    return error;
}

void StartLoad(RenameState& state)
{
    state.ChosenList.clear();
    state.OldPathList.clear();
    state.ExtensionList.clear();
    state.CandidateList.clear();
    state.BaseList.clear();
    state.CandidateSelection.reset();
    state.ChosenSelection.reset();
    state.CandidateColour = Black;
}

std::error_code LoadFolder(RenameState& state, FileSystem& fileSystem, Progress* progress)
{
    StartLoad(state);
    return ScanFolder(state, fileSystem, progress);
}

} // namespace quorvane
