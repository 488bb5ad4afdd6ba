#pragma once

#include "core/state/RenameState.h"

#include <cstddef>
#include <span>

namespace quorvane {

// The seven list operations behind the buttons ">", ">>", "<", "<<", up, down and clear. Every
// move between the two lists ends with companions parallel to ChosenList.
void MoveSelectedToChosen(RenameState& state);
void MoveAllToChosen(RenameState& state);
void MoveSelectedToCandidates(RenameState& state);
void MoveAllToCandidates(RenameState& state);
void MoveSelectedUp(RenameState& state);
void MoveSelectedDown(RenameState& state);
void ClearAll(RenameState& state);

// The orderings of the chosen list. Each entry keeps its companions and the selection follows
// its entry; the entries are the files' names again, for the caller's preview to number anew.
// New position i takes the entry that was at order[i]; `order` is a permutation of the list.
void ReorderChosen(RenameState& state, std::span<const std::size_t> order);
// The entry at `from` goes to `to`, the others closing up (a drag inside the list).
void MoveChosenEntry(RenameState& state, std::size_t from, std::size_t to);
void ReverseChosen(RenameState& state);

} // namespace quorvane
