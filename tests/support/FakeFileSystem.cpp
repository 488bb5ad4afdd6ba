/*
 * Implements the in-memory file system: each folder path keys a vector of nodes kept in insertion
 * order, and a path resolves by splitting at its last separator and scanning the parent's vector
 * for an exact name. Folders exist as map keys, and the injected enumeration and rename failures
 * are consulted before any node is touched. Modification stamps live in their own map keyed by
 * full path and move with a successful rename, while the attached manual clock advances per listed
 * entry or per rename.
 */
#include "support/FakeFileSystem.h"

#include <algorithm>

namespace quorvane {

// A path without a separator is a bare name in the folder keyed by the empty string.
std::pair<std::u16string, std::u16string> SplitPath(const std::u16string& path)
{
    const auto separator = path.find_last_of(PathSeparator);
    if (separator == std::u16string::npos)
        return {{}, path};
    return {path.substr(0, separator), path.substr(separator + 1)};
}

void FakeFileSystem::addFolder(const std::u16string& path)
{
    m_folders[path];
    // A top-level folder gets no node and exists only as a key; a nested one is also listed in its
    // parent as a directory node, unless that name is already there.
    if (path.find(PathSeparator) != std::u16string::npos) {
        const auto [parent, name] = SplitPath(path);
        auto& siblings = m_folders[parent];
        const bool known =
            std::any_of(siblings.begin(), siblings.end(),
                        [&name = name](const Node& node) { return node.name == name; });
        if (!known)
            siblings.push_back({name, EntryKind::Directory, false, {}});
    }
}

void FakeFileSystem::addFile(const std::u16string& folder, const std::u16string& name,
                             std::string content)
{
    addEntry(folder, {name, EntryKind::File, false, std::move(content)});
}

void FakeFileSystem::addEntry(const std::u16string& folder, Node node)
{
    // No duplicate check is made, so two nodes may share a name; find then returns the first.
    m_folders[folder].push_back(std::move(node));
}

const FakeFileSystem::Node* FakeFileSystem::find(const std::u16string& path) const
{
    // Only nodes in the parent's list are found; a folder that is merely a map key is not, which
    // is why exists and attributes also check the keys.
    auto [folder, name] = SplitPath(path);
    auto found = m_folders.find(folder);
    if (found == m_folders.end())
        return nullptr;
    for (const Node& node : found->second) {
        if (node.name == name)
            return &node;
    }
    return nullptr;
}

bool FakeFileSystem::exists(const std::u16string& path) const
{
    return find(path) != nullptr || m_folders.count(path) != 0;
}

std::optional<std::string> FakeFileSystem::content(const std::u16string& path) const
{
    const Node* node = find(path);
    if (node == nullptr || node->kind != EntryKind::File)
        return std::nullopt;
    return node->content;
}

std::vector<std::u16string> FakeFileSystem::names(const std::u16string& folder) const
{
    std::vector<std::u16string> result;
    auto found = m_folders.find(folder);
    if (found != m_folders.end()) {
        for (const Node& node : found->second)
            result.push_back(node.name);
    }
    return result;
}

void FakeFileSystem::breakEnumerationAfter(const std::u16string& folder, std::size_t count,
                                           std::error_code error)
{
    m_brokenEnumerations[folder] = {count, error};
}

void FakeFileSystem::failRename(const std::u16string& from, std::error_code error)
{
    m_failingRenames[from] = error;
}

std::error_code FakeFileSystem::listFolder(const std::u16string& folder,
                                           std::vector<FolderEntry>& entries,
                                           ListingProgress* progress)
{
    auto found = m_folders.find(folder);
    // An unknown folder reports not_a_directory when a node holds that path, otherwise
    // no_such_file_or_directory.
    if (found == m_folders.end())
        return std::make_error_code(find(folder) != nullptr ? std::errc::not_a_directory
                                                            : std::errc::no_such_file_or_directory);
    auto broken = m_brokenEnumerations.find(folder);
    std::size_t listed = 0;
    for (const Node& node : found->second) {
        // The break is checked before each entry, so a count of 0 fails before anything is listed,
        // and a count at or past the folder's size never fires; entries already pushed stay in
        // `entries`.
        if (broken != m_brokenEnumerations.end() && listed == broken->second.first)
            return broken->second.second;
        if (m_clock != nullptr)
            m_clock->advance(m_listDelay);
        entries.push_back({node.name, node.kind, node.hidden});
        ++listed;
        // Stopping at the progress callback's request still returns success.
        if (progress != nullptr && !progress->keepReading(listed))
            break;
    }
    return {};
}

std::optional<PathAttributes> FakeFileSystem::attributes(const std::u16string& path)
{
    // Unreadable entries have no attributes; a top-level folder known only as a key reads as a
    // visible directory.
    if (const Node* node = find(path)) {
        if (node->kind == EntryKind::Unreadable)
            return std::nullopt;
        return PathAttributes{node->kind == EntryKind::Directory, node->hidden};
    }
    if (m_folders.count(path) != 0)
        return PathAttributes{true, false};
    return std::nullopt;
}

std::optional<FileTime> FakeFileSystem::modificationTime(const std::u16string& path)
{
    const Node* node = find(path);
    const auto stamp = m_modified.find(path);
    if (node == nullptr || node->kind == EntryKind::Unreadable || stamp == m_modified.end())
        return std::nullopt;
    return stamp->second;
}

void FakeFileSystem::setModified(const std::u16string& path, FileTime time)
{
    m_modified[path] = time;
}

std::error_code FakeFileSystem::rename(const std::u16string& from, const std::u16string& to)
{
    // Each call is recorded and costs clock time before any failure is decided, so refused renames
    // also appear in renameCalls.
    renameCalls.emplace_back(from, to);
    if (m_clock != nullptr)
        m_clock->advance(m_renameDelay);
    if (m_allRenamesFail)
        return m_allRenamesFail;
    if (auto failing = m_failingRenames.find(from); failing != m_failingRenames.end())
        return failing->second;
    const auto [fromFolder, fromName] = SplitPath(from);
    const auto [toFolder, toName] = SplitPath(to);
    auto source = m_folders.find(fromFolder);
    auto target = m_folders.find(toFolder);
    if (source == m_folders.end() || target == m_folders.end())
        return std::make_error_code(std::errc::no_such_file_or_directory);
    auto node = std::find_if(source->second.begin(), source->second.end(),
                             [&name = fromName](const Node& n) { return n.name == name; });
    if (node == source->second.end() || node->kind != EntryKind::File)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    // Any node already named like the target blocks the move, including the source itself when
    // from equals to.
    if (find(to) != nullptr)
        return std::make_error_code(std::errc::file_exists);
    Node moved = std::move(*node);
    source->second.erase(node);
    moved.name = toName;
    target->second.push_back(std::move(moved));
    // The stamp follows the file; if the target already had a stamp, emplace keeps that one.
    if (auto stamp = m_modified.extract(from))
        m_modified.emplace(to, stamp.mapped());
    return {};
}

} // namespace quorvane
