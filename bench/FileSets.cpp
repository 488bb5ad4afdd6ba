/*
 * Builds and tears down the folders the benchmarks read and rename. Places gives one root per file
 * system for this run: a disk root, from QUORVANE_BENCH_DISK or the build-time default, then a
 * /dev/shm root when that folder is writable. MakeFileSet and MakeCameraSet each empty a folder,
 * refill it and flush its file system with syncfs. Settle flushes again after a measurement's own
 * set-up, and RemoveFolder deletes a root at the end. Errors while making a set are thrown as
 * std::runtime_error carrying errno's text.
 */
#include "FileSets.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <random>
#include <stdexcept>
#include <sys/statfs.h>
#include <unistd.h>

namespace quorvane::bench {

namespace {

// Reads errno when building the message, so it has to be called straight after the failing system
// call, before anything else can change errno.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A plain access check for write permission; no file is made to test it.
bool writable(const std::string& folder)
{
    return ::access(folder.c_str(), W_OK) == 0;
}

} // namespace

std::vector<Place> Places()
{
    // The folder name comes from the process id, so two runs side by side get separate folders,
    // and every call within one run gives the same roots.
    const std::string run = "quorvane-bench-" + std::to_string(::getpid());
    std::vector<Place> places;
    const char* disk = std::getenv("QUORVANE_BENCH_DISK");
    // The disk place is always pushed first, so front() is the disk and "shm" is second where it
    // exists.
    places.push_back(
        {"disk", std::string(disk != nullptr ? disk : QUORVANE_BENCH_DISK_ROOT) + "/" + run});
    if (writable("/dev/shm"))
        places.push_back({"shm", "/dev/shm/" + run});
    return places;
}

std::string FileSetName(std::size_t index)
{
    // The pattern is picked by index % 4 and the index is padded to six digits: index 5 uses the
    // second pattern, giving "img_000005.JPG". Indexes of a million or more print seven digits,
    // which still fit the 64-byte buffer.
    static const char* const patterns[] = {"IMG_%06zu.jpg", "img_%06zu.JPG", "Photo_%06zu.png",
                                           "\xe7\x85\xa7\xe7\x89\x87_%06zu.jpeg"};
    char name[64];
    std::snprintf(name, sizeof name, patterns[index % 4], index);
    return name;
}

std::string PlainSetName(std::size_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "file_%06zu.txt", index);
    return name;
}

void MakeFileSet(const std::string& folder, std::size_t count, bool plain)
{
    std::error_code error;
    // Each error_code overload clears error before it works, so only create_directories decides
    // whether the throw below happens.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    if (error)
        throw std::runtime_error("cannot make " + folder + ": " + error.message());
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    // The shuffle is seeded with count, so a set of a given size is always created in the same
    // order from run to run.
    std::shuffle(order.begin(), order.end(), std::mt19937_64(count));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        fail("cannot open " + folder);
    for (const std::size_t index : order) {
        // O_EXCL makes creation fail if the name already exists, so a repeated name throws instead
        // of being counted twice.
        const int file = ::openat(dir, (plain ? PlainSetName(index) : FileSetName(index)).c_str(),
                                  O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (file < 0)
            fail("cannot make a file in " + folder);
        ::close(file);
    }
    ::syncfs(dir);
    ::close(dir);
}

void MakeCameraSet(const std::string& folder, std::size_t count)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    if (error)
        throw std::runtime_error("cannot make " + folder + ": " + error.message());
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        fail("cannot open " + folder);
    // Numbering starts at 1: index 1 gives "IMG_0001.JPG", and those 12 bytes are also what the
    // file holds.
    for (std::size_t index = 1; index <= count; ++index) {
        char name[32];
        const int length = std::snprintf(name, sizeof name, "IMG_%04zu.JPG", index);
        const int file = ::openat(dir, name, O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (file < 0 || ::write(file, name, static_cast<std::size_t>(length)) != length)
            fail("cannot make a file in " + folder);
        ::close(file);
    }
    ::syncfs(dir);
    ::close(dir);
}

void Settle(const std::string& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened is skipped without an error.
    if (dir >= 0) {
        ::syncfs(dir);
        ::close(dir);
    }
}

void RemoveFolder(const std::string& folder)
{
    std::error_code error;
    // Errors are dropped, so removing a root that is missing or already gone does nothing.
    std::filesystem::remove_all(folder, error);
}

// Unlike MakeFileSet, a failing statfs gives "unknown" rather than a throw.
std::string FileSystemType(const std::string& folder)
{
    struct statfs info;
    if (::statfs(folder.c_str(), &info) != 0)
        return "unknown";
    switch (info.f_type) {
    // Only four type values have names; any other is printed in hex, as "0x" followed by its
    // digits.
    case TMPFS_MAGIC:
        return "tmpfs";
    case EXT4_SUPER_MAGIC:
        // The ext2, ext3 and ext4 family share this one superblock value, so the label cannot tell
        // them apart.
        return "ext2/ext3";
    case BTRFS_SUPER_MAGIC:
        return "btrfs";
    case XFS_SUPER_MAGIC:
        return "xfs";
    default:
        break;
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(info.f_type));
    return hex;
}

} // namespace quorvane::bench
