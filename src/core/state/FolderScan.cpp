#include "core/state/FolderScan.h"

#include "core/state/FreedMemory.h"
#include "core/state/NameOrder.h"
#include "core/state/ProgressGate.h"
#include "core/text/NarrowTextList.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace quorvane {

namespace {

class GatedListing final : public ListingProgress {
public:
    explicit GatedListing(Progress* progress) : m_gate(progress, LongWork::FolderRead, {}) {}
    bool keepReading(std::size_t read) override { return m_gate.keepGoing(read); }

private:
    ProgressGate m_gate;
};

// Whether a name holds a letter with another case; `otherCase` is then that name with the case
// of its last ASCII letter changed (every folder that folds case folds those), or else its
// last letter upper-cased. Only the last, so that the spelling looked up is not one a rename
// is likely to ask for soon: FUSE keeps a name it found for a second after its file has gone.
bool otherCaseOf(std::u16string_view name, std::u16string& otherCase)
{
    otherCase.assign(name);
    for (std::size_t i = otherCase.size(); i-- > 0;) {
        char16_t& unit = otherCase[i];
        if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) {
            unit ^= 0x20;
            return true;
        }
    }
    for (std::size_t i = otherCase.size(); i-- > 0;) {
        if (SimpleUpcase(otherCase[i]) != otherCase[i]) {
            otherCase[i] = SimpleUpcase(otherCase[i]);
            return true;
        }
    }
    return false;
}

// One look-up of a listed name in another case tells whether the folder folds case. A folder
// that lists that other name too does not, and a folder without a letter in any name has
// nothing to fold: neither needs a look-up.
FolderNaming namingOf(FileSystem& fileSystem, const std::u16string& folder, const TextList& names)
{
    std::u16string otherCase;
    for (const std::u16string_view name : names) {
        if (!otherCaseOf(name, otherCase))
            continue;
        const bool listed = std::find(names.begin(), names.end(), otherCase) != names.end();
        if (listed)
            break;
        return fileSystem.folderNaming(folder, name, otherCase);
    }
    return fileSystem.folderNaming(folder, {}, {});
}

void finish(std::jthread& thread)
{
    if (thread.joinable())
        thread.join();
}

// From here the listing is recorded on a thread of its own, beside the copy into name order.
constexpr std::size_t recordedBeside = 1 << 16;

// The names in `order`, those in `names` given back once `reader`, which reads them too, is
// done. Where every unit fits in a byte, as in most folders, the names are first packed a byte
// a unit and their own room given back, so that the folder's names are never held twice in
// full. Read out of order, each entry is asked for a few entries ahead.
TextList inOrder(TextList& names, const std::vector<std::uint32_t>& order, std::jthread& reader)
{
    const std::size_t count = names.size();
    const std::size_t units = names.units();
    TextList sorted;
    NarrowTextList narrow;
    // Below this the two copies are small, and a pass for the packing costs more than it saves.
    constexpr std::size_t packedFrom = 1 << 16;
    if (count < packedFrom || !narrow.pack(names)) {
        sorted.reserve(count, units);
        for (std::size_t i = 0; i < count; ++i) {
            PrefetchAhead(names, order, i);
            sorted.push_back(names[order[i]]);
        }
        finish(reader);
        names.release();
        return sorted;
    }
    finish(reader);
    names.release();
    sorted.reserve(count, units);
    sorted.appendEach(count, [&](std::size_t i, std::u16string& text) {
        PrefetchAhead(narrow, order, i);
        narrow.appendTo(order[i], text);
    });
    return sorted;
}

} // namespace

std::error_code ScanFolder(RenameState& state, FileSystem& fileSystem, Progress* progress,
                           std::size_t expectedEntries)
{
    // An empty folder path would otherwise name the root folder.
    state.UnlistedNames.clear();
    state.Naming = {};
    state.ListedOrder.clear();
    if (state.FolderPath.empty())
        return {};
    FolderListing listing;
    listing.names.reserve(expectedEntries, expectedEntries * 16);
    listing.kinds.reserve(expectedEntries);
    listing.hidden.reserve(expectedEntries);
    std::error_code error;
    if (progress == nullptr) {
        error = fileSystem.listFolderNames(state.FolderPath, listing);
    } else {
        GatedListing gated(progress);
        error = fileSystem.listFolderNames(state.FolderPath, listing, &gated);
    }
    state.Naming = namingOf(fileSystem, state.FolderPath, listing.names);
    // Where every entry is a visible file, as in most folders, the listing is the list.
    TextList names;
    std::size_t files = 0;
    for (std::size_t i = 0; i < listing.size(); ++i)
        files += listing.kinds[i] == EntryKind::File && !listing.hidden[i];
    if (files == listing.size()) {
        names.swap(listing.names);
    } else {
        names.reserve(files, listing.names.units());
        for (std::size_t i = 0; i < listing.size(); ++i) {
            if (listing.kinds[i] == EntryKind::File && !listing.hidden[i])
                names.push_back(listing.names[i]);
            else
                state.UnlistedNames.push_back(listing.names[i]);
        }
    }
    // Its room goes back before the sort takes its own.
    listing = FolderListing();
    const std::vector<std::uint32_t> listedAt = NameOrderOf(names);
    GiveBackFreedMemory(listedAt.size()); // the sort's keys
    // Recorded once the sort's keys are gone, from the names as listed; both that and the copy
    // into name order only read them.
    ListingOrder listed;
    std::jthread recording;
    if (names.size() >= recordedBeside)
        recording = std::jthread([&] { listed.record(names, listedAt); });
    else
        listed.record(names, listedAt);
    const TextList sorted = inOrder(names, listedAt, recording);
    GiveBackFreedMemory(listedAt.size()); // the listing
    listed.recognise(sorted);
    state.ListedOrder = std::move(listed);
    state.CandidateList.append(sorted);
    return error;
}

void StartLoad(RenameState& state)
{
    state.ChosenList.clear();
    state.PreviewPending = false;
    state.OldPathList.clear();
    state.ExtensionList.clear();
    state.CandidateList.clear();
    state.BaseList.clear();
    state.ShotList.clear();
    state.SidecarInfixList.clear();
    state.Stamps.clear();
    state.StampList.clear();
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
