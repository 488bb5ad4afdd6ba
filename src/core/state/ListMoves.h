#pragma once

#include "core/state/RenameState.h"

namespace quorvane {

// The seven list operations behind ">", ">>", "<", "<<", "↑", "↓" and "清空列表". Every move
// between the two lists ends with companions parallel to ChosenList.
void MoveSelectedToChosen(RenameState& state);
void MoveAllToChosen(RenameState& state);
void MoveSelectedToCandidates(RenameState& state);
void MoveAllToCandidates(RenameState& state);
void MoveSelectedUp(RenameState& state);
void MoveSelectedDown(RenameState& state);
void ClearAll(RenameState& state);

} // namespace quorvane
