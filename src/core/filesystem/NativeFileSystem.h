#pragma once

#include "core/filesystem/FileSystem.h"

namespace quorvane {

// The platform's own file system.
class NativeFileSystem final : public FileSystem {
public:
    NativeFileSystem() = default;
    ~NativeFileSystem() override;
    NativeFileSystem(const NativeFileSystem&) = delete;
    NativeFileSystem& operator=(const NativeFileSystem&) = delete;

    std::error_code listFolder(const std::u16string& folder, std::vector<FolderEntry>& entries,
                               ListingProgress* progress = nullptr) override;
#ifndef _WIN32
    std::error_code listFolderNames(const std::u16string& folder, FolderListing& listing,
                                    ListingProgress* progress = nullptr) override;
#endif
    std::optional<PathAttributes> attributes(const std::u16string& path) override;
    std::optional<FileTime> modificationTime(const std::u16string& path) override;
    FolderNaming folderNaming(const std::u16string& folder, std::u16string_view listed,
                              std::u16string_view otherCase) override;
    std::error_code rename(const std::u16string& from, const std::u16string& to) override;
#ifndef _WIN32
    // Resolves only the two names, in the folder held open since beginRenames.
    std::error_code renameInFolder(const std::u16string& folder, std::u16string_view from,
                                   std::u16string_view to) override;
#endif
    void beginRenames(const std::u16string& folder) override;
    void endRenames() override;

    // What a run learns of its folder's file system on the way, so that it never asks twice.
    struct Habits {
        bool noReplaceRefused = false; // renameat2 refuses RENAME_NOREPLACE
        bool linksRefused = false;     // no hard links
        bool foldsAsciiCase = false;   // a name in another ASCII case finds the same file
        bool keepsCase = false;        // names differing only in case are listed side by side
        bool plainCaseChangeTried = false;
        bool plainCaseChangeWorks = false; // a plain rename changes the case of a name
    };

private:
#ifndef _WIN32
    Habits m_habits;
    // Marks this run's temporary names, so that none can be a name already there.
    std::string m_tag;
    // The run's folder, held open so that each rename resolves only the two names.
    int m_folderHandle = -1;
    std::u16string m_folder;
    std::string m_fromBytes;
    std::string m_toBytes;
#endif
};

} // namespace quorvane
