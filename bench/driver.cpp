// The whole job of one rename, as a process, for timing beside other programs:
//   driver job prefix TEXT FOLDER           load, move all across, preview, run (answering Cancel)
//   driver job replace FIND REPLACEMENT FOLDER
//   driver floor prefix TEXT FOLDER         a bare readdir + renameat2 loop giving the same names
//   driver floor replace FIND REPLACEMENT FOLDER
//   driver make FOLDER COUNT [plain|camera] a fresh file set (mixed names, plain numbered, or a
//                                           camera's IMG_0001.JPG … each holding its own name)
// With --rss first, the job prints its peak resident set size in KiB.

#include "FileSets.h"
#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/renaming/NameRules.h"
#include "core/renaming/RenameRun.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "support/FakeDesktop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

using namespace quorvane;

int usage()
{
    std::fputs("usage: driver [--rss] job|floor prefix TEXT FOLDER\n"
               "       driver [--rss] job|floor replace FIND REPLACEMENT FOLDER\n"
               "       driver make FOLDER COUNT [plain|camera]\n",
               stderr);
    return 2;
}

int runJob(bool prefix, const std::string& first, const std::string& second,
           const std::string& folder)
{
    NativeFileSystem fileSystem;
    FakeDesktop desktop; // answers Cancel: nothing is launched
    RenameState state;
    state.FolderPath = TextFromNativeBytes(folder);
    LoadFolder(state, fileSystem);
    MoveAllToChosen(state);
    if (prefix) {
        SetNewNameText(state, TextFromNativeBytes(first));
    } else {
        state.RenameMode = RenameMode::Replace;
        state.FindText = TextFromNativeBytes(first);
        state.ReplaceText = TextFromNativeBytes(second);
    }
    const RenameReport report = RunRename(state, fileSystem, desktop);
    const std::size_t failed = report.count(RenameOutcome::Failed);
    if (!report.ran || failed != 0) {
        std::fprintf(stderr, "driver: %zu of %zu renames failed\n", failed, report.size());
        return 1;
    }
    return 0;
}

std::string replaced(std::string_view base, std::string_view find, std::string_view replacement)
{
    std::string result;
    std::size_t from = 0;
    for (std::size_t hit; (hit = base.find(find, from)) != std::string_view::npos;
         from = hit + find.size()) {
        result.append(base.substr(from, hit - from));
        result.append(replacement);
    }
    result.append(base.substr(from));
    return result;
}

// The floor: the names straight from readdir, new names made in place, one renameat2 each.
int runFloor(bool prefix, const std::string& first, const std::string& second,
             const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 1;
    const int fd = ::dirfd(dir);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type == DT_REG && entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    std::size_t failed = 0;
    std::size_t number = 0;
    std::string target;
    for (const std::string& name : names) {
        const std::size_t dot = name.rfind('.');
        const std::string_view base =
            std::string_view(name).substr(0, dot == std::string::npos ? name.size() : dot);
        const std::string_view extension =
            dot == std::string::npos ? std::string_view{} : std::string_view(name).substr(dot);
        if (prefix) {
            target = first;
            target += std::to_string(++number);
        } else {
            target = replaced(base, first, second);
        }
        target += extension;
        failed +=
            ::syscall(SYS_renameat2, fd, name.c_str(), fd, target.c_str(), RENAME_NOREPLACE) != 0;
    }
    ::closedir(dir);
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool reportRss = false;
    if (!args.empty() && args.front() == "--rss") {
        reportRss = true;
        args.erase(args.begin());
    }
    if (args.size() == 4 && args[0] == "make" && args[3] == "camera") {
        bench::MakeCameraSet(args[1], std::strtoull(args[2].c_str(), nullptr, 10));
        return 0;
    }
    if ((args.size() == 3 || (args.size() == 4 && args[3] == "plain")) && args[0] == "make") {
        bench::MakeFileSet(args[1], std::strtoull(args[2].c_str(), nullptr, 10), args.size() == 4);
        return 0;
    }
    if (args.size() < 4 || (args[0] != "job" && args[0] != "floor"))
        return usage();
    const bool prefix = args[1] == "prefix";
    if (!prefix && (args[1] != "replace" || args.size() != 5))
        return usage();
    if (prefix && args.size() != 4)
        return usage();
    const std::string& first = args[2];
    const std::string second = prefix ? std::string() : args[3];
    const std::string& folder = args.back();
    const int result = args[0] == "job" ? runJob(prefix, first, second, folder)
                                        : runFloor(prefix, first, second, folder);
    if (reportRss) {
        struct rusage usage;
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
    }
    return result;
}
