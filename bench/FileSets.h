#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvane::bench {

// A file system the file sets are made on, and a folder of this run on it.
struct Place {
    std::string label; // "disk" or "shm"
    std::string root;
};

// The normal disk (QUORVANE_BENCH_DISK, or a folder in the build tree) and /dev/shm where it
// is writable.
std::vector<Place> Places();

// The name of file `index` of a set: mixed case, four patterns in turn, one of them Chinese,
// every one with a "_" in its base and an extension.
std::string FileSetName(std::size_t index);

// The name of file `index` of a plain numbered set: "file_000042.txt".
std::string PlainSetName(std::size_t index);

// Makes `folder` hold exactly `count` empty files named FileSetName(0..count-1), or
// PlainSetName(...) for a plain set. They are made in a shuffled order, so that no file system
// hands them back already sorted.
void MakeFileSet(const std::string& folder, std::size_t count, bool plain = false);

// A camera's card: "IMG_0001.JPG" … "IMG_<count>.JPG", each holding its own name, so that a
// mix-up shows.
void MakeCameraSet(const std::string& folder, std::size_t count);

// Writes back what is pending on the folder's file system, so that the writeback of one
// measurement's set-up does not land inside the next measurement.
void Settle(const std::string& folder);

void RemoveFolder(const std::string& folder);

// The file system type of a folder, as `stat -f` names it ("tmpfs", "ext2/ext3", ...).
std::string FileSystemType(const std::string& folder);

} // namespace quorvane::bench
