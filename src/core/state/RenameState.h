#pragma once

#include "core/filesystem/FolderNaming.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

enum class RenameMode { Prefix, Suffix, Replace };

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A list's text colour; nothing means the system's window-text colour.
using ListColour = std::optional<Colour>;

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour PreviewColour{192, 0, 0};

// A selected position, or none.
using Selection = std::optional<std::size_t>;

using EntryList = std::vector<std::u16string>;

// How the running numbers of a new name look: the first entry gets `start`, each next one the
// number after, each written with at least `digits` digits, zeros in front.
struct NumberFormat {
    static constexpr std::size_t largestStart = 999999;
    static constexpr int mostDigits = 9;

    std::size_t start = 1;
    int digits = 1;
    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// Everything the window shows and the rename run reads. The three companion lists hold, per
// position of ChosenList, the old full path, the extension and the base of that entry.
struct RenameState {
    std::u16string FolderPath;
    EntryList CandidateList;
    EntryList ChosenList;
    EntryList OldPathList;
    EntryList ExtensionList;
    EntryList BaseList;
    // Names of the folder as last read that no list shows (folders, hidden and special
    // entries): a rename onto one of them fails, and the plan before the run must know it.
    EntryList UnlistedNames;
    // How the folder as last read treats names: the plan compares them as it does.
    FolderNaming Naming;
    quorvane::RenameMode RenameMode = quorvane::RenameMode::Prefix;
    std::u16string NewNameText;
    NumberFormat Numbering;
    std::u16string NewSuffixText;
    std::u16string FindText;
    std::u16string ReplaceText;
    Selection CandidateSelection;
    Selection ChosenSelection;
    ListColour CandidateColour;
    ListColour ChosenColour;
};

// FolderPath + separator + name, with exactly one separator added whatever the folder ends in.
std::u16string FullPath(std::u16string_view folder, std::u16string_view name);

// The name of a path that lies in `folder` (FullPath the other way); a path elsewhere whole.
std::u16string_view NameInFolder(std::u16string_view path, std::u16string_view folder);

// The extension starts at the last dot; a name without a dot has none.
std::u16string_view ExtensionOf(std::u16string_view name);
// The base ends before the last dot; a name without a dot is its own base.
std::u16string_view BaseOf(std::u16string_view name);

void DeriveOldPaths(RenameState& state);
void DeriveExtensions(RenameState& state); // appends: callers empty ExtensionList first
void DeriveBases(RenameState& state);
void RederiveCompanions(RenameState& state);

} // namespace quorvane
