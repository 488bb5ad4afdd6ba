#pragma once

namespace quorvane {

// How a folder's file system treats names, as found out when the folder is read.
struct FolderNaming {
    bool foldsCase = false;    // names that differ only in case name one file
    bool windowsNames = false; // the Windows rules for names hold (FAT, exFAT, NTFS, SMB)
    // The folder finds a name by walking its entries from the one it lists first (FAT and exFAT
    // through FUSE), so renames go quickest in the order it lists them.
    bool walksNames = false;
    friend bool operator==(const FolderNaming&, const FolderNaming&) = default;

    // Whether names are compared after simple upper-casing: always on Windows.
    bool comparesFolded() const
    {
#ifdef _WIN32
        return true;
#else
        return foldsCase;
#endif
    }
};

} // namespace quorvane
