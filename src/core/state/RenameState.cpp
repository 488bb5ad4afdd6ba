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

void DeriveOldPaths(RenameState& state)
{
    state.OldPathList.clear();
    const std::size_t count = state.ChosenList.size();
    state.OldPathList.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        state.OldPathList.push_back(FullPath(state.FolderPath, state.ChosenList[i]));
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
    state.BaseList.clear();
    const std::size_t count = state.ChosenList.size();
    state.BaseList.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        state.BaseList.emplace_back(BaseOf(state.ChosenList[i]));
}

void RederiveCompanions(RenameState& state)
{
    state.ExtensionList.clear();
    DeriveExtensions(state);
    DeriveOldPaths(state);
    DeriveBases(state);
}

} // namespace quorvane
