#include "core/state/ListMoves.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <utility>

namespace quorvane {

namespace {

// A preview rewrites the chosen entries; before they move they are the files' names again, so
// that no list ever names a file that is not there.
void restoreFileNames(RenameState& state)
{
    // Stamps repeat in list order: they are made afresh once the entries have moved.
    state.StampList.clear();
    state.PreviewPending = false;
    if (state.ChosenList.size() == state.OldPathList.size()) {
        state.ChosenList = state.OldPathList.names();
        return;
    }
    const std::size_t count = std::min(state.ChosenList.size(), state.OldPathList.size());
    EntryList restored;
    restored.reserve(state.ChosenList.size(), state.ChosenList.units());
    for (std::size_t i = 0; i < state.ChosenList.size(); ++i)
        restored.push_back(i < count ? state.OldPathList.name(i) : state.ChosenList[i]);
    state.ChosenList.swap(restored);
}

// Moves the selected entry one place on (step -1 up, +1 down). In the chosen list its
// companions travel with it, so every position keeps pairing an entry with its own file.
void moveSelected(EntryList& list, Selection& selection, int step,
                  std::span<TextList* const> companions = {})
{
    if (!selection || *selection >= list.size() || list[*selection].empty())
        return;
    const std::size_t from = *selection;
    if ((step < 0 && from == 0) || (step > 0 && from + 1 >= list.size()))
        return;
    const std::size_t to = step < 0 ? from - 1 : from + 1;
    // Entries that read their old names' block follow those names, with no copy made.
    const bool followsFirst = !companions.empty() && list.sharesBlocksWith(*companions[0]);
    if (followsFirst)
        list.release();
    else
        list.swapWithNext(std::min(from, to));
    for (TextList* companion : companions) {
        if (from < companion->size() && to < companion->size())
            companion->swapWithNext(std::min(from, to));
    }
    if (followsFirst)
        list = *companions[0];
    selection = to;
}

void moveChosenThenCandidate(RenameState& state, int step)
{
    restoreFileNames(state);
    TextList* const companions[] = {&state.OldPathList.names(), &state.ExtensionList,
                                    &state.BaseList, &state.SidecarInfixList};
    const Selection chosenBefore = state.ChosenSelection;
    moveSelected(state.ChosenList, state.ChosenSelection, step, companions);
    if (chosenBefore != state.ChosenSelection && state.ShotList.size() == state.ChosenList.size()) {
        std::swap(state.ShotList[*chosenBefore], state.ShotList[*state.ChosenSelection]);
        RenumberShots(state);
    }
    moveSelected(state.CandidateList, state.CandidateSelection, step);
}

// Takes the selected entry out of `from` and appends it to `to`; the selection goes.
void transferSelected(EntryList& from, Selection& selection, EntryList& to)
{
    if (selection && *selection < from.size()) {
        to.push_back(from[*selection]);
        from.erase(*selection);
    }
    selection.reset();
}

void appendAll(EntryList& from, EntryList& to)
{
    to.append(from);
    from.clear();
}

// Before a move between the lists: the old names are derived afresh afterwards, so the chosen
// entries let go of them and change in place rather than copied.
void restoreForTransfer(RenameState& state)
{
    restoreFileNames(state);
    state.OldPathList.names().release();
}

} // namespace

void MoveSelectedToChosen(RenameState& state)
{
    restoreForTransfer(state);
    state.ExtensionList.clear();
    transferSelected(state.CandidateList, state.CandidateSelection, state.ChosenList);
    RederiveCompanions(state);
}

void MoveAllToChosen(RenameState& state)
{
    restoreForTransfer(state);
    state.ExtensionList.clear();
    appendAll(state.CandidateList, state.ChosenList);
    state.CandidateSelection.reset();
    RederiveCompanions(state);
}

void MoveSelectedToCandidates(RenameState& state)
{
    restoreForTransfer(state);
    transferSelected(state.ChosenList, state.ChosenSelection, state.CandidateList);
    state.ExtensionList.clear();
    RederiveCompanions(state);
}

void MoveAllToCandidates(RenameState& state)
{
    restoreForTransfer(state);
    state.ExtensionList.clear();
    appendAll(state.ChosenList, state.CandidateList);
    state.ChosenSelection.reset();
    state.BaseList.clear();
    DeriveExtensions(state);
    DeriveOldPaths(state);
    DeriveShots(state);
}

void MoveSelectedUp(RenameState& state)
{
    moveChosenThenCandidate(state, -1);
}

void MoveSelectedDown(RenameState& state)
{
    moveChosenThenCandidate(state, +1);
}

void ClearAll(RenameState& state)
{
    state.ChosenList.clear();
    state.PreviewPending = false;
    state.OldPathList.clear();
    state.ExtensionList.clear();
    state.BaseList.clear();
    state.ShotList.clear();
    state.SidecarInfixList.clear();
    state.Stamps.clear();
    state.StampList.clear();
    state.ChosenSelection.reset();
    state.FolderPath.clear();
    // Emptying a typed new name is a change of it, and its preview of the now empty list
    // leaves only the preview colour behind.
    if (!state.NewNameText.empty())
        state.ChosenColour = PreviewColour;
    state.NewNameText.clear();
    state.NewSuffixText.clear();
    state.FindText.clear();
    state.ReplaceText.clear();
    // The switches stay; with no find text there is no pattern.
    state.FindPattern.reset();
    state.FindPatternError.reset();
}

void ReorderChosen(RenameState& state, std::span<const std::size_t> order)
{
    if (order.size() != state.ChosenList.size())
        return;
    restoreFileNames(state);
    const bool followsOldNames = state.ChosenList.sharesBlocksWith(state.OldPathList.names());
    if (followsOldNames)
        state.ChosenList.release();
    else
        state.ChosenList.permute(order);
    for (TextList* list : {&state.OldPathList.names(), &state.ExtensionList, &state.BaseList,
                           &state.SidecarInfixList}) {
        if (list->size() == order.size())
            list->permute(order);
    }
    if (followsOldNames)
        state.ChosenList = state.OldPathList.names();
    if (state.ShotList.size() == order.size()) {
        std::vector<std::uint32_t> shots;
        shots.reserve(order.size());
        for (const std::size_t from : order)
            shots.push_back(state.ShotList[from]);
        state.ShotList.swap(shots);
        RenumberShots(state);
    }
    if (state.ChosenSelection) {
        const auto at = std::find(order.begin(), order.end(), *state.ChosenSelection);
        state.ChosenSelection = static_cast<std::size_t>(at - order.begin());
    }
}

void MoveChosenEntry(RenameState& state, std::size_t from, std::size_t to)
{
    const std::size_t count = state.ChosenList.size();
    if (from >= count || to >= count || from == to)
        return;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (from < to)
        std::rotate(order.begin() + std::ptrdiff_t(from), order.begin() + std::ptrdiff_t(from) + 1,
                    order.begin() + std::ptrdiff_t(to) + 1);
    else
        std::rotate(order.begin() + std::ptrdiff_t(to), order.begin() + std::ptrdiff_t(from),
                    order.begin() + std::ptrdiff_t(from) + 1);
    ReorderChosen(state, order);
}

void ReverseChosen(RenameState& state)
{
    std::vector<std::size_t> order(state.ChosenList.size());
    std::iota(order.rbegin(), order.rend(), std::size_t{0});
    ReorderChosen(state, order);
}

} // namespace quorvane
