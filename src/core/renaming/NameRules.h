#pragma once

#include "core/ports/Patterns.h"
#include "core/state/RenameState.h"

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <system_error>
#include <vector>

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

// The same, matching each unit of `find` as the folder compares names that fold case (simple
// upper-casing): with Aa off, "img" finds "IMG".
void AppendReplacedIgnoringCase(std::u16string& out, std::u16string_view text,
                                std::u16string_view find, std::u16string_view replacement);

// After FindText, ReplaceText or a switch of the find box changed: with .* on, the texts are
// compiled afresh into FindPattern (or FindPatternError says why they cannot be); otherwise the
// pattern is forgotten. Once for each change, never for each name.
void CompileFindPattern(RenameState& state, const Patterns& patterns);

// Why a name the rules made must not be given: the pattern reached its match limits on it (the
// name is then the entry's own), or the replace left nothing of a base (".docx" for
// "report.docx"). The plan and the run fail such an entry, with this error.
enum class NameFault : std::uint8_t { None, OverLimit, EmptyBase };
std::error_code ErrorOfNameFault(NameFault fault);
struct FaultyName {
    std::size_t position;
    NameFault fault;
};

// The new name (without the folder) and the new full path of chosen position i under the
// state's mode.
std::u16string NewName(const RenameState& state, std::size_t position);
// The same name without a copy where the mode allows: the chosen entry itself in Prefix mode
// (unless its preview is owed), else built in `buffer`, whose storage is reused from call to
// call.
std::u16string_view NewNameIn(const RenameState& state, std::size_t position,
                              std::u16string& buffer);
// The same, telling why the name must not be given, if it must not.
std::u16string_view NewNameIn(const RenameState& state, std::size_t position,
                              std::u16string& buffer, NameFault& fault);
std::u16string NewPath(const RenameState& state, std::size_t position);
// Every chosen entry's new name as one list: the chosen entries themselves where they are the
// names (a Prefix preview written into the list), else the names made into `made`. Asked to
// stop, it returns with `made` short. The names that must not be given go to `faults`, in list
// order, where given.
const TextList& NewNames(const RenameState& state, TextList& made, const std::stop_token& stop = {},
                         std::vector<FaultyName>* faults = nullptr);

// A name that must not reach the file system: it would not name a file inside the folder.
bool IsUnsafeName(std::u16string_view name);

} // namespace quorvane
