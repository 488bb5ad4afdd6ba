#include "core/state/RenameState.h"

#include "core/filesystem/PathSeparator.h"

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

std::u16string_view NameInFolder(std::u16string_view path, std::u16string_view folder)
{
    if (path.size() > folder.size() && path.starts_with(folder) &&
        path[folder.size()] == PathSeparator)
        return path.substr(folder.size() + 1);
    return path;
}

std::u16string_view ExtensionOf(std::u16string_view name)
{
    const auto dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string_view{} : name.substr(dot);
}

std::u16string_view BaseOf(std::u16string_view name)
{
    const auto dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? name : name.substr(0, dot);
}

// The strings already in a list are written over, keeping their blocks: a derivation after a
// move or a refresh then asks the allocator only for what the list did not hold before.
void DeriveOldPaths(RenameState& state)
{
    const std::size_t count = state.ChosenList.size();
    state.OldPathList.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string& path = state.OldPathList[i];
        const std::u16string& name = state.ChosenList[i];
        if (path.capacity() < state.FolderPath.size() + 1 + name.size()) {
            path = FullPath(state.FolderPath, name);
            continue;
        }
        path.assign(state.FolderPath);
        path.push_back(PathSeparator);
        path.append(name);
    }
}

void DeriveExtensions(RenameState& state)
{
    const std::size_t count = state.ChosenList.size();
    state.ExtensionList.reserve(state.ExtensionList.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        state.ExtensionList.emplace_back(ExtensionOf(state.ChosenList[i]));
}

void DeriveBases(RenameState& state)
{
    const std::size_t count = state.ChosenList.size();
    state.BaseList.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string& base = state.BaseList[i];
        const std::u16string_view name = BaseOf(state.ChosenList[i]);
        // A block of just its length, where assign would double a short one.
        if (base.capacity() < name.size())
            base = std::u16string(name);
        else
            base.assign(name);
    }
}

void RederiveCompanions(RenameState& state)
{
    state.ExtensionList.clear();
    DeriveExtensions(state);
    DeriveOldPaths(state);
    DeriveBases(state);
}

} // namespace quorvane
