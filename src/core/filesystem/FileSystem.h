#pragma once

#include "core/filesystem/FolderNaming.h"
#include "core/filesystem/PathSeparator.h"
#include "core/ports/Times.h"
#include "core/text/TextList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quorvane {

enum class EntryKind : std::uint8_t {
    File,
    Directory,
    Special,    // a device, pipe or socket: not a plain file
    Unreadable, // its attributes could not be read (a broken link, a vanished entry)
};

struct FolderEntry {
    std::u16string name;
    EntryKind kind = EntryKind::File;
    bool hidden = false; // hidden or system on Windows, a leading "." on POSIX
};

struct PathAttributes {
    bool directory = false;
    bool hidden = false;
};

// A folder's entries as listed, the names one after the other in one list: a listing of a
// million files takes a few blocks, not a string each.
struct FolderListing {
    TextList names;
    std::vector<EntryKind> kinds;
    std::vector<bool> hidden;

    std::size_t size() const { return names.size(); }
    void add(std::u16string_view name, EntryKind kind, bool isHidden)
    {
        names.push_back(name);
        kinds.push_back(kind);
        hidden.push_back(isHidden);
    }
};

// Told now and then, while a folder is listed, how many entries have been read.
class ListingProgress {
public:
    virtual ~ListingProgress() = default;
    // False stops the listing; what was read stays.
    virtual bool keepReading(std::size_t read) = 0;
};

// The file system as the program needs it. Errors are values; nothing here throws.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Appends the entries of a folder ("." and ".." left out) in the order the system yields
    // them. On an error the entries read before it stay appended. With `progress`, it is told
    // the count after each entry and may stop the listing, which is then no error.
    virtual std::error_code listFolder(const std::u16string& folder,
                                       std::vector<FolderEntry>& entries,
                                       ListingProgress* progress = nullptr) = 0;

    // The same listing, appended to `listing`. A file system that can list straight into it
    // says so; this one lists entries first.
    virtual std::error_code listFolderNames(const std::u16string& folder, FolderListing& listing,
                                            ListingProgress* progress = nullptr)
    {
        std::vector<FolderEntry> entries;
        const std::error_code error = listFolder(folder, entries, progress);
        for (const FolderEntry& entry : entries)
            listing.add(entry.name, entry.kind, entry.hidden);
        return error;
    }

    // Attributes of one path, following links; nothing when they cannot be read.
    virtual std::optional<PathAttributes> attributes(const std::u16string& path) = 0;

    // When the file at `path` was last modified, following links; nothing when it cannot be
    // told.
    virtual std::optional<FileTime> modificationTime(const std::u16string& path) = 0;

    // How `folder` treats names. `listed` is a name the folder listed and `otherCase` the same
    // name with its case changed, which the folder did not list; both empty when no name has a
    // letter, and then no name is looked up.
    virtual FolderNaming folderNaming(const std::u16string& folder, std::u16string_view listed,
                                      std::u16string_view otherCase)
    {
        (void)folder;
        (void)listed;
        (void)otherCase;
        return {};
    }

    // Renames a file, never replacing an existing one: an existing target gives
    // std::errc::file_exists and leaves both files as they were. Where the new name finds the
    // file itself (a change of case where the folder folds it), the file goes through a free
    // temporary name and still ends under the new name.
    virtual std::error_code rename(const std::u16string& from, const std::u16string& to) = 0;

    // Renames `from` to `to`, both names in `folder`, as rename() does with their full paths;
    // a port may do it without building them.
    virtual std::error_code renameInFolder(const std::u16string& folder, std::u16string_view from,
                                           std::u16string_view to)
    {
        std::u16string fromPath = folder;
        fromPath += PathSeparator;
        std::u16string toPath = fromPath;
        fromPath += from;
        toPath += to;
        return rename(fromPath, toPath);
    }

    // A rename run names the folder it works in before its first rename and says when it is
    // done, so that the port may resolve that folder once for all of them. Renames between
    // the two calls behave exactly as without them.
    virtual void beginRenames(const std::u16string& folder) { (void)folder; }
    virtual void endRenames() {}
};

} // namespace quorvane
