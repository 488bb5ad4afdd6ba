/*
 * Builds the new name that each rename mode gives a chosen entry, and keeps the Prefix preview,
 * which writes those names into the chosen list itself. A Prefix name is NewNameText, then a
 * zero-padded running number, a shot's number or a stamp, then an optional sidecar infix and the
 * extension. Suffix puts NewSuffixText after the base and a dot. Replace rewrites the base
 * literally, ignoring case or through a compiled pattern, and then adds the extension. The setters
 * change the state and run the preview again, either at once or owed through PreviewPending, which
 * NewNameIn honours by building each name when it is read.
 */
#include "core/renaming/NameRules.h"

#include "core/filesystem/PathSeparator.h"
#include "core/renaming/RenameReport.h"
#include "core/renaming/TimeStamps.h"
#include "core/state/NameOrder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <variant>
#include <vector>

namespace quorvane {

namespace {

template <typename List> std::u16string_view entryAt(const List& list, std::size_t position)
{
    // A position past the list's end reads as an empty name instead of failing.
    return position < list.size() ? std::u16string_view(list[position]) : std::u16string_view{};
}

void appendNumber(std::u16string& text, std::size_t number, int width)
{
    // Written as UTF-16 digits straight away: no narrow text to widen on the way.
    char16_t digits[24];
    char16_t* const end = digits + std::size(digits);
    char16_t* first = end;
    // Digits are written from the buffer's right end leftwards; the do-while writes "0" for zero,
    // and 24 units hold the 20 digits of the largest 64-bit size_t.
    do {
        *--first = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    const auto written = static_cast<int>(end - first);
    // Pads with zeros up to width but never cuts: 7 at width 3 gives "007", while 1234 gives
    // "1234".
    if (written < width)
        text.append(static_cast<std::size_t>(width - written), u'0');
    text.append(first, end);
}

// What follows the number: a sidecar's file's extension where the shot's files share a name
// (`format`'s, or with none given the state's), then the entry's own.
void appendTail(std::u16string& text, const RenameState& state, std::size_t position,
                const NumberFormat* format = nullptr)
{
    // Most lists hold no sidecar of another chosen file.
    if (state.SidecarInfixList.units() != 0 &&
        (format == nullptr || state.ShareShotNumbers || format->kind == NumberingKind::TimeTaken))
        text.append(entryAt(state.SidecarInfixList, position));
    // The extension always comes last, after any infix.
    text.append(entryAt(state.ExtensionList, position));
}

// Whether the names take their stamps: by the time taken, with a stamp for each of `count`
// entries.
bool stamped(const RenameState& state, const NumberFormat& format, std::size_t count)
{
    // A stamp list whose length differs from the entries' falls back to running numbers.
    return format.kind == NumberingKind::TimeTaken && state.StampList.size() == count;
}

void appendPrefixName(std::u16string& text, const RenameState& state, std::size_t position,
                      std::size_t ordinal, const NumberFormat& format, bool withStamp)
{
    text.append(state.NewNameText);
    if (withStamp)
        text.append(entryAt(state.StampList, position));
    else
        appendNumber(text, format.start + ordinal, format.digits);
    appendTail(text, state, position, &format);
}

void appendPrefixName(std::u16string& text, const RenameState& state, std::size_t position,
                      std::size_t ordinal, const NumberFormat& format)
{
    // The stamp test reads the chosen list's current length, so this overload gives numbers
    // instead of stamps while that list is empty.
    appendPrefixName(text, state, position, ordinal, format,
                     stamped(state, format, state.ChosenList.size()));
}

// With shared numbers the numbers count shots: the shots are numbered in the list's order, so
// a file whose shot has a number already takes that number.
bool sharesNumbers(const RenameState& state)
{
    return state.ShareShotNumbers && state.ShotList.size() == state.ChosenList.size();
}

} // namespace

void ApplyNamePreview(RenameState& state)
{
    state.ChosenColour = PreviewColour;
    state.PreviewPending = false;
    const std::size_t count = state.ChosenList.size();
    // Both tests read ChosenList.size(), so they are worked out before clear empties the list that
    // the names are written into.
    const bool shared = sharesNumbers(state);
    const bool withStamps = stamped(state, state.Numbering, count);
    // The names are made from the companions, never from the entries they replace: the list's
    // blocks, where no other list reads them, take the new names (no allocation per key).
    EntryList& previewed = state.ChosenList;
    previewed.clear();
    // Room for the old names' units plus NewNameText and four more units for each entry.
    previewed.reserve(count,
                      state.OldPathList.names().units() + count * (state.NewNameText.size() + 4));
    previewed.appendEach(count, [&](std::size_t i, std::u16string& text) {
        // With shared numbers the ordinal is the shot's: two files whose ShotList values are both
        // 0 both get format.start.
        appendPrefixName(text, state, i, shared ? state.ShotList[i] : i, state.Numbering,
                         withStamps);
    });
}

void DeferNamePreview(RenameState& state)
{
    state.ChosenColour = PreviewColour;
    state.PreviewPending = true;
}

void SettleNamePreview(RenameState& state)
{
    if (state.PreviewPending)
        ApplyNamePreview(state);
}

bool TakeNamePreview(RenameState& state, EntryList names)
{
    if (!state.PreviewPending || names.size() != state.ChosenList.size())
        return false;
    // After the swap `names` holds the old entries, which go with it on return.
    state.ChosenList.swap(names);
    state.PreviewPending = false;
    return true;
}

std::u16string PrefixName(const RenameState& state, std::size_t position,
                          const NumberFormat& format)
{
    std::u16string name;
    appendPrefixName(name, state, position,
                     sharesNumbers(state) && position < state.ShotList.size()
                         ? state.ShotList[position]
                         : position,
                     format);
    return name;
}

std::u16string StampedName(const RenameState& state, std::size_t position,
                           std::u16string_view stamp)
{
    std::u16string name(state.NewNameText);
    name.append(stamp);
    // With no format the infix is added whenever the infix list has any units.
    appendTail(name, state, position);
    return name;
}

void SetShareShotNumbers(RenameState& state, bool share)
{
    if (share == state.ShareShotNumbers)
        return;
    state.ShareShotNumbers = share;
    // Shots are derived before the preview, which reads ShotList through sharesNumbers.
    DeriveShots(state);
    PreviewAfterMove(state);
}

void SetNumberFormat(RenameState& state, NumberFormat format)
{
    // Clamped before the comparison, so a format that clamps to the current one changes nothing.
    format.start = std::min(format.start, NumberFormat::largestStart);
    format.digits = std::clamp(format.digits, 1, NumberFormat::mostDigits);
    if (format == state.Numbering)
        return;
    const bool shotsBefore = KeepsShots(state);
    state.Numbering = format;
    // Shots are derived again only when KeepsShots changes with the new format.
    if (KeepsShots(state) != shotsBefore)
        DeriveShots(state);
    PreviewAfterMove(state);
}

void PreviewAfterMove(RenameState& state, PreviewTiming timing)
{
    // Stamps are derived in every mode, before the Prefix test can return.
    DeriveStamps(state);
    if (state.RenameMode != RenameMode::Prefix || state.NewNameText.empty())
        return;
    if (timing == PreviewTiming::Now)
        ApplyNamePreview(state);
    else
        DeferNamePreview(state);
}

void SetNewNameText(RenameState& state, std::u16string text)
{
    if (text == state.NewNameText)
        return;
    state.NewNameText = std::move(text);
    // Runs the preview whatever the mode, with none of PreviewAfterMove's tests.
    ApplyNamePreview(state);
}

void AppendReplaced(std::u16string& out, std::u16string_view text, std::u16string_view find,
                    std::u16string_view replacement)
{
    if (find.empty()) {
        out.append(text);
        return;
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = text.find(find, from);
        if (hit == std::u16string_view::npos)
            break;
        out.append(text.substr(from, hit - from));
        out.append(replacement);
        // The search resumes after the match, so matches never overlap: "aaa" with "aa" replaced
        // by "b" gives "ba".
        from = hit + find.size();
    }
    out.append(text.substr(from));
}

void AppendReplacedIgnoringCase(std::u16string& out, std::u16string_view text,
                                std::u16string_view find, std::u16string_view replacement)
{
    if (find.empty() || find.size() > text.size()) {
        out.append(text);
        return;
    }
    std::size_t from = 0;
    std::size_t at = 0;
    // Tries each start in turn, upcasing both units at each step; a mismatch moves on by one unit,
    // while a match skips its whole length.
    while (at + find.size() <= text.size()) {
        std::size_t matched = 0;
        while (matched < find.size() &&
               SimpleUpcase(text[at + matched]) == SimpleUpcase(find[matched]))
            ++matched;
        if (matched < find.size()) {
            ++at;
            continue;
        }
        out.append(text.substr(from, at - from));
        out.append(replacement);
        at += find.size();
        from = at;
    }
    out.append(text.substr(from));
}

void CompileFindPattern(RenameState& state, const Patterns& patterns)
{
    // Both are cleared first, so a switch to literal mode or an empty text drops any earlier
    // pattern or error.
    state.FindPattern.reset();
    state.FindPatternError.reset();
    // An empty find text is refused by the run as in the literal mode: nothing to compile.
    if (!state.FindIsPattern || state.FindText.empty())
        return;
    CompiledOrError compiled =
        patterns.compile(state.FindText, state.ReplaceText, state.FindMatchesCase);
    if (auto* pattern = std::get_if<std::shared_ptr<const CompiledPattern>>(&compiled))
        state.FindPattern = std::move(*pattern);
    else
        state.FindPatternError = std::get<PatternError>(std::move(compiled));
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement)
{
    std::u16string result;
    result.reserve(text.size());
    AppendReplaced(result, text, find, replacement);
    return result;
}

std::u16string_view NewNameIn(const RenameState& state, std::size_t position,
                              std::u16string& buffer)
{
    NameFault fault = NameFault::None;
    return NewNameIn(state, position, buffer, fault);
}

std::error_code ErrorOfNameFault(NameFault fault)
{
    switch (fault) {
    case NameFault::None:
        return {};
    case NameFault::OverLimit:
        return PatternTooComplexError();
    case NameFault::EmptyBase:
        return std::make_error_code(std::errc::invalid_argument);
    }
    // Reached only for a value outside the enum's three.
    return {};
}

std::u16string_view NewNameIn(const RenameState& state, std::size_t position,
                              std::u16string& buffer, NameFault& fault)
{
    fault = NameFault::None;
    switch (state.RenameMode) {
    case RenameMode::Prefix:
        // With no preview owed, the chosen list already holds the Prefix names.
        if (!state.PreviewPending)
            return entryAt(state.ChosenList, position);
        buffer.clear();
        appendPrefixName(buffer, state, position,
                         sharesNumbers(state) ? state.ShotList[position] : position,
                         state.Numbering);
        return buffer;
    case RenameMode::Suffix:
        // The entry's extension is not added: base "photo" with suffix "jpg" gives "photo.jpg".
        buffer.assign(entryAt(state.BaseList, position));
        buffer.push_back(u'.');
        buffer.append(state.NewSuffixText);
        return buffer;
    case RenameMode::Replace: {
        buffer.clear();
        const std::u16string_view base = entryAt(state.BaseList, position);
        if (!state.FindIsPattern) {
            if (state.FindMatchesCase)
                AppendReplaced(buffer, base, state.FindText, state.ReplaceText);
            else
                AppendReplacedIgnoringCase(buffer, base, state.FindText, state.ReplaceText);
        } else if (state.FindPattern == nullptr) {
            buffer.append(
                base); // a pattern that cannot be used changes nothing; the run refuses it
        } else if (!state.FindPattern->replaceAll(base, buffer)) {
            fault = NameFault::OverLimit;
            buffer.append(base);
        }
        // Nothing left of the base: the extension alone would name a hidden file, or none.
        if (buffer.empty() && !base.empty())
            fault = NameFault::EmptyBase;
        // The empty test comes before the extension is added, since the extension alone would make
        // the buffer non-empty. A base that was already empty raises no fault.
        buffer.append(entryAt(state.ExtensionList, position));
        return buffer;
    }
    }
    return {};
}

std::u16string NewName(const RenameState& state, std::size_t position)
{
    std::u16string buffer;
    // Copied, because the view may point into the local buffer, which ends here.
    return std::u16string(NewNameIn(state, position, buffer));
}

const TextList& NewNames(const RenameState& state, TextList& made, const std::stop_token& stop,
                         std::vector<FaultyName>* faults)
{
    // In this case `made` is left untouched and the chosen list is the answer.
    if (state.RenameMode == RenameMode::Prefix && !state.PreviewPending)
        return state.ChosenList;
    const std::size_t count = state.ChosenList.size();
    made.reserve(count, state.ChosenList.units() + count * 8);
    std::u16string buffer;
    for (std::size_t i = 0; i < count; ++i) {
        // Asked now and then, not for every name.
        if ((i & 1023) == 0 && stop.stop_requested())
            break;
        NameFault fault = NameFault::None;
        made.push_back(NewNameIn(state, i, buffer, fault));
        if (fault != NameFault::None && faults != nullptr)
            faults->push_back({i, fault});
    }
    return made;
}

std::u16string NewPath(const RenameState& state, std::size_t position)
{
    return FullPath(state.FolderPath, NewName(state, position));
}

bool IsUnsafeName(std::u16string_view name)
{
    // Names that leave the folder or name nothing: empty, "." and "..", and any name holding a
    // slash, the platform's separator or a NUL.
    if (name.empty() || name == u"." || name == u"..")
        return true;
    for (const char16_t unit : name) {
        if (unit == u'/' || unit == PathSeparator || unit == u'\0')
            return true;
    }
    return false;
}

} // namespace quorvane
