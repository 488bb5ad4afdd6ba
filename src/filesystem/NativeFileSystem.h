/*
 * Declares the FileSystem implementation that calls the platform directly: listing a folder,
 * reading a path's attributes and renaming without replacing an existing target.
 */
#pragma once

#include "filesystem/FileSystem.h"

namespace quorvane {

// The platform's own file system.
class NativeFileSystem final : public FileSystem {
public:
    std::error_code listFolder(const std::u16string& folder,
                               std::vector<FolderEntry>& entries) override;
    std::optional<PathAttributes> attributes(const std::u16string& path) override;
    std::error_code rename(const std::u16string& from, const std::u16string& to) override;
};

} // namespace quorvane
