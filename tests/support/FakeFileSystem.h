#pragma once

#include "core/filesystem/FileSystem.h"
#include "support/ManualClock.h"

#include <chrono>
#include <map>
#include <utility>

namespace quorvane {

// An in-memory file system with injectable failures, for what a real disk will not do on
// demand: an enumeration that breaks off, an entry that cannot be read, a refused rename.
class FakeFileSystem final : public FileSystem {
public:
    struct Node {
        std::u16string name;
        EntryKind kind = EntryKind::File;
        bool hidden = false;
        std::string content;
    };

    void addFolder(const std::u16string& path);
    // Adds a file (or another entry) to a folder, creating the folder when needed.
    void addFile(const std::u16string& folder, const std::u16string& name,
                 std::string content = {});
    void addEntry(const std::u16string& folder, Node node);

    bool exists(const std::u16string& path) const;
    std::optional<std::string> content(const std::u16string& path) const;
    // The names in a folder, in the order the enumeration gives them.
    std::vector<std::u16string> names(const std::u16string& folder) const;

    // After `count` entries the enumeration of `folder` stops with `error`.
    void breakEnumerationAfter(const std::u16string& folder, std::size_t count,
                               std::error_code error);
    // Stamps the file at `path` as modified at `time`.
    void setModified(const std::u16string& path, FileTime time);

    // Renaming `from` fails with `error` and changes nothing.
    void failRename(const std::u16string& from, std::error_code error);
    // Every rename fails with `error` (an empty code lifts it).
    void failAllRenames(std::error_code error) { m_allRenamesFail = error; }

    std::vector<std::pair<std::u16string, std::u16string>> renameCalls;
    // What every folder says of its names when it is read (it compares them exactly whatever
    // this says).
    FolderNaming naming;

    // Every rename takes this long on `clock`, as on a slow disk or a network share.
    void setRenameDelay(ManualClock& clock, std::chrono::microseconds delay)
    {
        m_clock = &clock;
        m_renameDelay = delay;
    }
    // Every entry of a listing takes this long on `clock` to read.
    void setListDelay(ManualClock& clock, std::chrono::microseconds delay)
    {
        m_clock = &clock;
        m_listDelay = delay;
    }

    std::error_code listFolder(const std::u16string& folder, std::vector<FolderEntry>& entries,
                               ListingProgress* progress = nullptr) override;
    std::optional<PathAttributes> attributes(const std::u16string& path) override;
    std::optional<FileTime> modificationTime(const std::u16string& path) override;
    FolderNaming folderNaming(const std::u16string&, std::u16string_view,
                              std::u16string_view) override
    {
        return naming;
    }
    std::error_code rename(const std::u16string& from, const std::u16string& to) override;

private:
    const Node* find(const std::u16string& path) const;

    std::map<std::u16string, std::vector<Node>> m_folders;
    std::map<std::u16string, std::pair<std::size_t, std::error_code>> m_brokenEnumerations;
    std::map<std::u16string, std::error_code> m_failingRenames;
    std::map<std::u16string, FileTime> m_modified;
    std::error_code m_allRenamesFail;
    ManualClock* m_clock = nullptr;
    std::chrono::microseconds m_renameDelay{0};
    std::chrono::microseconds m_listDelay{0};
};

// Splits a path at its last separator into folder and name.
std::pair<std::u16string, std::u16string> SplitPath(const std::u16string& path);

} // namespace quorvane
