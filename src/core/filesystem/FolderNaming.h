#pragma once

namespace quorvane {

// How a folder's file system treats names, as found out when the folder is read.
struct FolderNaming {
    bool foldsCase = false;    // names that differ only in case name one file
    bool windowsNames = false; // the Windows rules for names hold (FAT, exFAT, NTFS, SMB)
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
