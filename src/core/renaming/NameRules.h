#pragma once

#include "core/state/RenameState.h"

#include <stop_token>

namespace quorvane {

// Rewrites every chosen entry as NewNameText + its running number + its extension, in the
// preview colour. The companions keep the names on disk.
void ApplyNamePreview(RenameState& state);

// The same preview owed: it shows at once, each name made when it is read (NewNameIn), and
// the entries are rewritten later, by SettleNamePreview or by TakeNamePreview with the names
// made elsewhere. A keystroke then costs what the screen shows.
void DeferNamePreview(RenameState& state);
void SettleNamePreview(RenameState& state);
// Puts the owed preview's names, made from this state's texts, into the chosen list; false
// (and nothing changed) when no preview is owed or the names do not fit the list.
bool TakeNamePreview(RenameState& state, EntryList names);

// The name the preview gives chosen position i: NewNameText, the number of that position under
// `format` (or its stamp), the entry's extension.
std::u16string PrefixName(const RenameState& state, std::size_t position,
                          const NumberFormat& format);

// The name the preview gives chosen position i with `stamp` in place of its number.
std::u16string StampedName(const RenameState& state, std::size_t position,
                           std::u16string_view stamp);

// Sets the number format (within its bounds); the preview numbers the entries again.
void SetNumberFormat(RenameState& state, NumberFormat format);

// Turns shared numbers for the files of one shot on or off; the preview numbers the entries
// again.
void SetShareShotNumbers(RenameState& state, bool share);

// After a move the Prefix preview runs again, so that the running numbers (or the stamps, made
// afresh) follow the list's order and the run gives the names the list shows. Elsewhere the
// moves show the files' names. `Later` owes the preview (DeferNamePreview).
enum class PreviewTiming { Now, Later };
void PreviewAfterMove(RenameState& state, PreviewTiming timing = PreviewTiming::Now);

// Sets NewNameText; a change of value runs the preview, as typing in the box does.
void SetNewNameText(RenameState& state, std::u16string text);

// Every occurrence of `find`, left to right and never overlapping, becomes `replacement`;
// inserted text is not searched again. An empty `find` changes nothing.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement);
// The same, appended to `out`.
void AppendReplaced(std::u16string& out, std::u16string_view text, std::u16string_view find,
                    std::u16string_view replacement);

// The new name (without the folder) and the new full path of chosen position i under the
// state's mode.
std::u16string NewName(const RenameState& state, std::size_t position);
// The same name without a copy where the mode allows: the chosen entry itself in Prefix mode
// (unless its preview is owed), else built in `buffer`, whose storage is reused from call to
// call.
std::u16string_view NewNameIn(const RenameState& state, std::size_t position,
                              std::u16string& buffer);
std::u16string NewPath(const RenameState& state, std::size_t position);
// Every chosen entry's new name as one list: the chosen entries themselves where they are the
// names (a Prefix preview written into the list), else the names made into `made`. Asked to
// stop, it returns with `made` short.
const TextList& NewNames(const RenameState& state, TextList& made,
                         const std::stop_token& stop = {});

// A name that must not reach the file system: it would not name a file inside the folder.
bool IsUnsafeName(std::u16string_view name);

} // namespace quorvane
