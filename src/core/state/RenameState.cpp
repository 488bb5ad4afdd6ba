#include "core/state/RenameState.h"

#include "core/filesystem/PathSeparator.h"
#include "core/state/Shots.h"

namespace quorvane {

std::u16string FullPath(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    path.push_back(PathSeparator);
    path.append(name);
    return path;
}

namespace {

// Where a name's extension starts: at its last dot, or at its end when it has none.
std::size_t extensionStart(std::u16string_view name)
{
    const auto dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? name.size() : dot;
}

} // namespace

std::u16string_view ExtensionOf(std::u16string_view name)
{
    return name.substr(extensionStart(name));
}

std::u16string_view BaseOf(std::u16string_view name)
{
    return name.substr(0, extensionStart(name));
}

namespace {

template <typename Part> std::size_t unitsOf(const EntryList& names, Part part)
{
    std::size_t units = 0;
    for (const std::u16string_view name : names)
        units += part(name).size();
    return units;
}

} // namespace

void DeriveOldPaths(RenameState& state)
{
    // The names are the chosen entries as they stand: both lists read one block.
    state.OldPathList.names() = state.ChosenList;
    state.OldPathList.setFolder(state.FolderPath);
}

// A list emptied keeps its blocks: a derivation after a move or a refresh then asks the
// allocator for nothing where the list held as much before.
void DeriveExtensions(RenameState& state)
{
    state.ExtensionList.reserve(state.ExtensionList.size() + state.ChosenList.size(),
                                state.ExtensionList.units() +
                                    unitsOf(state.ChosenList, ExtensionOf));
    for (const std::u16string_view name : state.ChosenList)
        state.ExtensionList.push_back(ExtensionOf(name));
}

void DeriveBases(RenameState& state)
{
    state.BaseList.clear();
    state.BaseList.reserve(state.ChosenList.size(), unitsOf(state.ChosenList, BaseOf));
    for (const std::u16string_view name : state.ChosenList)
        state.BaseList.push_back(BaseOf(name));
}

void RederiveCompanions(RenameState& state)
{
    // The three derivations in one pass over the names: each name's last dot is found once,
    // and each list takes room for all the text at once, in the blocks it kept (room it does
    // not use is never touched).
    const EntryList& names = state.ChosenList;
    const std::size_t count = names.size();
    TextList& extensions = state.ExtensionList;
    TextList& bases = state.BaseList;
    extensions.clear();
    bases.clear();
    extensions.reserve(count, names.units());
    bases.reserve(count, names.units());
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string_view name = names[i];
        const std::size_t dot = extensionStart(name);
        extensions.push_back(name.substr(dot));
        bases.push_back(name.substr(0, dot));
    }
    DeriveOldPaths(state);
    DeriveShots(state);
}

bool KeepsShots(const RenameState& state)
{
    return state.ShareShotNumbers || state.Numbering.kind == NumberingKind::TimeTaken;
}

void DeriveShots(RenameState& state)
{
    state.ShotList.clear();
    state.SidecarInfixList.clear();
    if (!KeepsShots(state) || state.OldPathList.size() != state.ChosenList.size())
        return;
    const TextList& names = state.OldPathList.names();
    Shots shots = FindShots(names, state.Naming.comparesFolded());
    state.ShotList = std::move(shots.shotOf);
    // A sidecar of a sidecar (a.JPG.xmp.bak) keeps both extensions in front of its own.
    std::u16string infix;
    for (std::size_t i = 0; i < names.size(); ++i) {
        infix.clear();
        for (std::uint32_t of = shots.sidecarOf[i]; of != Shots::none; of = shots.sidecarOf[of])
            infix.insert(0, ExtensionOf(names[of]));
        state.SidecarInfixList.push_back(infix);
    }
}

void RenumberShots(RenameState& state)
{
    std::vector<std::uint32_t> renumbered(state.ShotList.size(), Shots::none);
    std::uint32_t next = 0;
    for (std::uint32_t& shot : state.ShotList) {
        std::uint32_t& number = renumbered[shot];
        if (number == Shots::none)
            number = next++;
        shot = number;
    }
}

} // namespace quorvane
