/*
 * Builds new file names from the rename state in its three modes and judges whether a name may be
 * used. ApplyNamePreview fills ChosenList with the numbered names Prefix mode uses, and NewName
 * reads that list back in that mode, so the preview must be current first. Suffix and Replace
 * modes build each name afresh from BaseList and ExtensionList.
 */
#include "renaming/NameRules.h"

#include "filesystem/FileSystem.h"

#include <charconv>

namespace quorvane {

namespace {

std::u16string_view entryAt(const EntryList& list, std::size_t position)
{
    // A position past a shorter list reads as an empty name, so a missing extension adds nothing.
    return position < list.size() ? std::u16string_view(list[position]) : std::u16string_view{};
}

void appendNumber(std::u16string& text, std::size_t number)
{
    // 24 chars hold any 64-bit size_t, whose largest value has 20 digits; to_chars writes no
    // terminator, so only the range up to its end is appended.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

} // namespace

void ApplyNamePreview(RenameState& state)
{
    state.ChosenColour = PreviewColour;
    const std::size_t count = state.ChosenList.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string& entry = state.ChosenList[i];
        entry.assign(state.NewNameText); // keeps the entry's buffer: no allocation per key
        // Positions count from 1: with NewNameText "photo" and extension ".jpg" the first entry
        // reads "photo1.jpg".
        appendNumber(entry, i + 1);
        entry.append(entryAt(state.ExtensionList, i));
    }
}

void SetNewNameText(RenameState& state, std::u16string text)
{
    // An unchanged text leaves the preview as it is, sparing a rewrite of every entry.
    if (text == state.NewNameText)
        return;
    state.NewNameText = std::move(text);
    ApplyNamePreview(state);
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement)
{
    // An empty find would match at the same position forever without moving on, so the text comes
    // back unchanged.
    if (find.empty())
        return std::u16string(text);
    std::u16string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = text.find(find, from);
        if (hit == std::u16string_view::npos)
            break;
        result.append(text.substr(from, hit - from));
        result.append(replacement);
        // Matches do not overlap and run left to right: "aaa" with "aa" replaced by "b" gives
        // "ba".
        from = hit + find.size();
    }
    result.append(text.substr(from));
    return result;
}

std::u16string NewName(const RenameState& state, std::size_t position)
{
    switch (state.RenameMode) {
    case RenameMode::Prefix:
        // Prefix mode reads the preview ApplyNamePreview wrote.
        return std::u16string(entryAt(state.ChosenList, position));
    case RenameMode::Suffix: {
        std::u16string name(entryAt(state.BaseList, position));
        name.push_back(u'.');
        name.append(state.NewSuffixText);
        return name;
    }
    case RenameMode::Replace: {
        std::u16string name =
            ReplaceAll(entryAt(state.BaseList, position), state.FindText, state.ReplaceText);
        // The extension is appended as stored, with no dot added, so the replacement never touches
        // it.
        name.append(entryAt(state.ExtensionList, position));
        return name;
    }
    }
    return {};
}

std::u16string NewPath(const RenameState& state, std::size_t position)
{
    return FullPath(state.FolderPath, NewName(state, position));
}

bool IsUnsafeName(std::u16string_view name)
{
    // Empty names, and names that would mean the folder itself or its parent, are refused
    // outright.
    if (name.empty() || name == u"." || name == u"..")
        return true;
    for (const char16_t unit : name) {
        // The slash counts on every platform, as do the platform's separator and NUL.
        if (unit == u'/' || unit == PathSeparator || unit == u'\0')
            return true;
    }
    return false;
}

} // namespace quorvane
