#include "core/renaming/RenameRun.h"

#include "core/filesystem/NativeText.h"
#include "core/filesystem/RenameCheck.h"
#include "core/renaming/NameRules.h"
#include "core/state/FolderScan.h"
#include "core/state/FreedMemory.h"
#include "core/state/ListMoves.h"
#include "core/state/NameOrder.h"
#include "core/state/ProgressGate.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quorvane {

namespace {

// Holds the folder announced to the port for the renames of one run, whatever happens.
class RenamesInFolder {
public:
    RenamesInFolder(FileSystem& fileSystem, const std::u16string& folder) : m_fileSystem(fileSystem)
    {
        m_fileSystem.beginRenames(folder);
    }
    ~RenamesInFolder() { m_fileSystem.endRenames(); }
    RenamesInFolder(const RenamesInFolder&) = delete;
    RenamesInFolder& operator=(const RenamesInFolder&) = delete;

private:
    FileSystem& m_fileSystem;
};

// An entry's file before the run. Its old path lies in the run's folder, or it was derived in
// another folder and the file is renamed by its full paths.
class OldFile {
public:
    OldFile(const RenameState& state, std::size_t position)
    {
        const PathList& paths = state.OldPathList;
        if (position >= paths.size())
            return;
        m_known = true;
        if (paths.liesIn(state.FolderPath))
            m_name = paths.name(position);
        else
            m_elsewhere = paths[position];
    }
    // A name in the folder.
    explicit OldFile(std::u16string_view name) : m_known(true), m_name(name) {}
    bool known() const { return m_known; }
    bool inFolder() const { return m_known && m_elsewhere.empty(); }
    // Its name in the folder, or its whole path where it lies elsewhere.
    std::u16string_view name() const { return inFolder() ? m_name : m_elsewhere; }

private:
    bool m_known = false;
    std::u16string_view m_name;
    std::u16string m_elsewhere;
};

// SettledWithoutCall with the entry's old file already at hand.
std::optional<Settled> settledFor(const RenameState& state, const OldFile& old,
                                  std::u16string_view newName)
{
    if (!old.known())
        return Settled{RenameOutcome::Failed,
                       std::make_error_code(std::errc::no_such_file_or_directory)};
    // A typed separator or ".." would move the file out of its folder.
    if (IsUnsafeName(newName))
        return Settled{RenameOutcome::Failed, std::make_error_code(std::errc::invalid_argument)};
    if (old.inFolder() && old.name() == newName)
        return Settled{RenameOutcome::Unchanged, {}};
    // FAT, exFAT, NTFS and SMB refuse these, or keep them under another name, on any system.
    if (state.Naming.windowsNames) {
        if (const std::error_code refused = CheckWindowsName(newName))
            return Settled{RenameOutcome::Failed, refused};
    }
    return std::nullopt;
}

Settled renameOne(const RenameState& state, const OldFile& old, FileSystem& fileSystem,
                  std::u16string_view newName)
{
    if (const std::optional<Settled> settled = settledFor(state, old, newName))
        return *settled;
    // Never outside its folder: an old path elsewhere is renamed by its full paths.
    const std::error_code error =
        old.inFolder()
            ? fileSystem.renameInFolder(state.FolderPath, old.name(), newName)
            : fileSystem.rename(std::u16string(old.name()), FullPath(state.FolderPath, newName));
    return {error ? RenameOutcome::Failed : RenameOutcome::Renamed, error};
}

void renameOne(const RenameState& state, std::size_t position, FileSystem& fileSystem,
               std::u16string& nameBuffer, RenameReport& report)
{
    const std::u16string_view newName = NewNameIn(state, position, nameBuffer);
    const OldFile old(state, position);
    const Settled done = renameOne(state, old, fileSystem, newName);
    report.add(done.outcome, done.error, old.name(), newName);
}

// Whether any entry's outcome could depend on when it is renamed: an old name met twice, or a
// new name that is another entry's old or new name, compared as the folder compares names.
// Each name is hashed once, in list order; the hashes are sorted in stretches small enough to
// stay in the processor's cache, and only names whose hashes meet are read again. A million
// entries take 16 MB and no string.
bool outcomesDependOnOrder(const RenameState& state, const TextList& oldNames,
                           const TextList& newNames)
{
    const std::size_t count = newNames.size();
    if (oldNames.size() != count || count >= UINT32_MAX / 2)
        return true;
    const bool fold = state.Naming.comparesFolded();
    const FoldedNameHash hash{fold};
    const FoldedNameEqual same{fold};
    const auto hashOf = [&hash](std::u16string_view name) {
        const std::uint64_t full = hash(name);
        return static_cast<std::uint32_t>((full ^ (full >> 29)) >> 32);
    };
    // Key k names oldNames[k], or newNames[k - count].
    struct Hashed {
        std::uint32_t hash;
        std::uint32_t key;
    };
    std::vector<Hashed> names;
    names.reserve(2 * count);
    for (std::uint32_t i = 0; i < count; ++i)
        names.push_back({hashOf(oldNames[i]), i});
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!SettledWithoutCall(state, i, newNames[i]))
            names.push_back({hashOf(newNames[i]), static_cast<std::uint32_t>(count) + i});
    }

    // Into stretches by the hash's top bits, in place.
    constexpr unsigned stretchBits = 10;
    const auto stretchOf = [](const Hashed& name) {
        return name.hash >> (32 - stretchBits);
    };
    std::vector<std::size_t> next(std::size_t{1} << stretchBits, 0);
    std::vector<std::size_t> ends(next.size(), 0);
    for (const Hashed& name : names)
        ++ends[stretchOf(name)];
    for (std::size_t b = 0, start = 0; b < ends.size(); ++b) {
        next[b] = start;
        start += ends[b];
        ends[b] = start;
    }
    for (std::size_t b = 0; b < ends.size(); ++b) {
        while (next[b] < ends[b]) {
            Hashed name = names[next[b]];
            for (std::size_t to = stretchOf(name); to != b; to = stretchOf(name))
                std::swap(name, names[next[to]++]);
            names[next[b]++] = name;
        }
    }

    const auto nameOf = [&](std::uint32_t key) {
        return key < count ? oldNames[key] : newNames[key - count];
    };
    // Two names met: an entry's new name may be its own old name, in another case.
    const auto clash = [&](std::uint32_t a, std::uint32_t b) {
        return a % count != b % count && same(nameOf(a), nameOf(b));
    };
    const auto byHash = [](const Hashed& a, const Hashed& b) {
        return a.hash < b.hash;
    };
    for (std::size_t b = 0, start = 0; b < ends.size(); start = ends[b++]) {
        const auto first = names.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = names.begin() + static_cast<std::ptrdiff_t>(ends[b]);
        std::sort(first, last, byHash);
        for (auto run = first; run != last;) {
            auto runEnd = run + 1;
            while (runEnd != last && runEnd->hash == run->hash)
                ++runEnd;
            for (auto x = run; x != runEnd; ++x) {
                for (auto y = x + 1; y != runEnd; ++y) {
                    if (clash(x->key, y->key))
                        return true;
                }
            }
            run = runEnd;
        }
    }
    return false;
}

// The renames in `order`, then their outcomes added to the report, whose names these are, in
// list order. Out of order, each entry's names lie far from the last one's, and a wait for
// memory between two renames cannot overlap the next: the names of a stretch of entries are
// copied together first, and the renames made from the copies.
void renameInOrder(const RenameState& state, FileSystem& fileSystem, ProgressGate& gate,
                   RenameReport& report, const std::vector<std::uint32_t>& order,
                   const TextList& newNames)
{
    const TextList& oldNames = state.OldPathList.names();
    const std::size_t count = order.size();
    std::vector<RenameOutcome> outcomes(count, RenameOutcome::NotAttempted);
    std::vector<std::pair<std::uint32_t, std::error_code>> errors;
    constexpr std::size_t stretch = 512;
    std::u16string names;
    std::vector<std::uint32_t> ends;
    ends.reserve(2 * stretch);
    bool stopped = false;
    for (std::size_t first = 0; first < count && !stopped;) {
        const std::size_t last = std::min(count, first + stretch);
        names.clear();
        ends.clear();
        constexpr std::size_t ahead = 16;
        for (std::size_t i = first; i < last; ++i) {
            if (i + 2 * ahead < count) {
                oldNames.prefetchEnd(order[i + 2 * ahead]);
                newNames.prefetchEnd(order[i + 2 * ahead]);
            }
            if (i + ahead < count) {
                oldNames.prefetchUnits(order[i + ahead]);
                newNames.prefetchUnits(order[i + ahead]);
            }
            names.append(oldNames[order[i]]);
            ends.push_back(static_cast<std::uint32_t>(names.size()));
            names.append(newNames[order[i]]);
            ends.push_back(static_cast<std::uint32_t>(names.size()));
        }
        const std::u16string_view copies(names);
        for (std::size_t i = first, start = 0; i < last && !stopped; ++i) {
            const std::size_t k = 2 * (i - first);
            const std::u16string_view oldName = copies.substr(start, ends[k] - start);
            const std::u16string_view newName = copies.substr(ends[k], ends[k + 1] - ends[k]);
            start = ends[k + 1];
            const Settled done = renameOne(state, OldFile(oldName), fileSystem, newName);
            outcomes[order[i]] = done.outcome;
            if (done.error)
                errors.emplace_back(order[i], done.error);
            stopped = !gate.keepGoing(i + 1);
        }
        first = last;
    }
    std::sort(errors.begin(), errors.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    auto error = errors.begin();
    for (std::size_t position = 0; position < count; ++position) {
        const bool failed = error != errors.end() && error->first == position;
        report.addOutcome(outcomes[position], failed ? (error++)->second : std::error_code());
    }
}

// The pass where the old names are a list of the state: the report shares it, and the new
// names too where the chosen entries are those (a Prefix preview), else one list made first.
// The renames go in the order the folder listed the files, the quickest for every folder,
// where no outcome depends on another; the report stays in list order either way.
void renameSharingNames(const RenameState& state, FileSystem& fileSystem, ProgressGate& gate,
                        RenameReport& report)
{
    const std::size_t count = state.ChosenList.size();
    const TextList& oldNames = state.OldPathList.names();
    TextList made;
    const TextList& newNames = NewNames(state, made);
    report.shareNames(oldNames, newNames);
    std::vector<std::uint32_t> order = state.ListedOrder.of(oldNames);
    if (!order.empty() && outcomesDependOnOrder(state, oldNames, newNames))
        std::vector<std::uint32_t>().swap(order);
    if (!order.empty()) {
        renameInOrder(state, fileSystem, gate, report, order, newNames);
        return;
    }
    std::size_t i = 0;
    for (; i < count; ++i) {
        const Settled done = renameOne(state, OldFile(state, i), fileSystem, newNames[i]);
        report.addOutcome(done.outcome, done.error);
        if (!gate.keepGoing(i + 1)) {
            ++i;
            break;
        }
    }
    for (; i < count; ++i)
        report.addOutcome(RenameOutcome::NotAttempted, {});
}

void addNotAttempted(const RenameState& state, std::size_t position, std::u16string& nameBuffer,
                     RenameReport& report)
{
    const OldFile old(state, position);
    report.add(RenameOutcome::NotAttempted, {}, old.name(), NewNameIn(state, position, nameBuffer));
}

} // namespace

std::optional<NoticeKind> RunRefusal(const RenameState& state)
{
    if (state.ChosenList.empty())
        return NoticeKind::ChooseFilesFirst;
    // Without a folder the new paths would point into the root folder.
    if (state.FolderPath.empty())
        return NoticeKind::ChooseFolderFirst;
    switch (state.RenameMode) {
    case RenameMode::Prefix:
        if (state.NewNameText.empty())
            return NoticeKind::EnterNewName;
        break;
    case RenameMode::Suffix:
        if (state.NewSuffixText.empty())
            return NoticeKind::EnterNewSuffix;
        break;
    case RenameMode::Replace:
        if (state.FindText.empty())
            return NoticeKind::EnterFindText;
        break;
    }
    return std::nullopt;
}

std::optional<Settled> SettledWithoutCall(const RenameState& state, std::size_t position,
                                          std::u16string_view newName)
{
    return settledFor(state, OldFile(state, position), newName);
}

RunSummary SummaryOf(const RenameReport& report)
{
    RunSummary summary;
    summary.renamed = report.count(RenameOutcome::Renamed);
    summary.unchanged = report.count(RenameOutcome::Unchanged);
    summary.failed = report.count(RenameOutcome::Failed);
    summary.notAttempted = report.count(RenameOutcome::NotAttempted);
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report.outcome(i) != RenameOutcome::Failed)
            continue;
        if (summary.firstFailures.size() == RunSummary::listedFailures)
            break;
        RenameEntry entry = report[i];
        summary.firstFailures.push_back(
            {std::move(entry.oldName), std::move(entry.newName), entry.error});
    }
    return summary;
}

RenameReport RunRename(RenameState& state, FileSystem& fileSystem, Desktop& desktop,
                       Progress* progress)
{
    RenameReport report;
    if (const std::optional<NoticeKind> refusal = RunRefusal(state)) {
        desktop.ShowNotice({*refusal, {}, {}});
        return report;
    }
    report = RenameEntries(state, fileSystem, progress);
    FinishRun(state, fileSystem, desktop, report);
    return report;
}

RenameReport RenameEntries(const RenameState& state, FileSystem& fileSystem, Progress* progress)
{
    RenameReport report;
    report.ran = true;
    report.folder = state.FolderPath;
    const std::size_t count = state.ChosenList.size();
    const bool namesAtHand = state.OldPathList.liesIn(state.FolderPath) &&
                             state.OldPathList.size() == count && count > 0;
    // Room for every name at a typical length: the names are copied once, never regrown.
    if (!namesAtHand)
        report.reserve(count, count * 2 * 16);
    {
        const RenamesInFolder renames(fileSystem, state.FolderPath);
        ProgressGate gate(progress, LongWork::Rename, count);
        if (namesAtHand) {
            renameSharingNames(state, fileSystem, gate, report);
            return report;
        }
        std::u16string nameBuffer;
        for (std::size_t i = 0; i < count; ++i) {
            renameOne(state, i, fileSystem, nameBuffer, report);
            if (!gate.keepGoing(i + 1))
                break;
        }
        for (std::size_t i = report.size(); i < count; ++i)
            addNotAttempted(state, i, nameBuffer, report);
    }
    return report;
}

RenameReport UndoLastRun(RenameState& state, FileSystem& fileSystem, Desktop& desktop,
                         const RenameReport& lastRun, Progress* progress)
{
    RenameReport report;
    const std::size_t renamed = lastRun.count(RenameOutcome::Renamed);
    if (renamed == 0) {
        desktop.ShowNotice({NoticeKind::NothingToUndo, {}, {}});
        return report;
    }
    if (desktop.AskOkCancel({QuestionKind::Undo, {}, renamed}) != DialogAnswer::Ok)
        return report;
    report.ran = true;
    report.folder = lastRun.folder;
    report.reserve(renamed, 0);
    {
        const RenamesInFolder renames(fileSystem, lastRun.folder);
        ProgressGate gate(progress, LongWork::Undo, renamed);
        bool stopped = false;
        // Backwards, so that a chain comes undone link by link.
        for (std::size_t i = lastRun.size(); i-- > 0;) {
            const RenameEntry entry = lastRun[i];
            if (entry.outcome != RenameOutcome::Renamed)
                continue;
            if (stopped) {
                report.add(RenameOutcome::NotAttempted, {}, entry.newName, entry.oldName);
                continue;
            }
            const std::error_code error =
                fileSystem.renameInFolder(lastRun.folder, entry.newName, entry.oldName);
            report.add(error ? RenameOutcome::Failed : RenameOutcome::Renamed, error, entry.newName,
                       entry.oldName);
            stopped = !gate.keepGoing(report.size());
        }
    }
    state.FolderPath = lastRun.folder;
    FinishRun(state, fileSystem, desktop, report);
    return report;
}

RenameReport LeftToUndo(const RenameReport& lastRun, const RenameReport& undo)
{
    RenameReport left;
    left.folder = lastRun.folder;
    // The undo went backwards: what it did not reach is the start of the last run, in order.
    for (std::size_t i = undo.size(); i-- > 0;) {
        const RenameEntry back = undo[i];
        if (back.outcome != RenameOutcome::NotAttempted)
            break;
        left.add(RenameOutcome::Renamed, {}, back.newName, back.oldName);
    }
    left.ran = !left.empty();
    return left;
}

void FinishRun(RenameState& state, FileSystem& fileSystem, Desktop& desktop, RenameReport& report)
{
    if (desktop.AskOkCancel({QuestionKind::OpenFolder, SummaryOf(report), 0}) == DialogAnswer::Ok)
        report.launchError = desktop.LaunchCommand(u"explorer " + state.FolderPath);
    RefreshAfterRun(state, fileSystem, &report);
}

void RefreshAfterRun(RenameState& state, FileSystem& fileSystem, RenameReport* report)
{
    // The lists are emptied, their memory given back, before the scan rather than after it,
    // so that the old and the new lists never take room at once. No chosen entry is left for
    // the companions to restore.
    // A little more than the folder held: a run changes names, not their count, but another
    // program may have added some meanwhile.
    const std::size_t held =
        state.CandidateList.size() + state.ChosenList.size() + state.UnlistedNames.size();
    EntryList().swap(state.CandidateList);
    EntryList().swap(state.ChosenList);
    state.PreviewPending = false;
    state.ExtensionList.release();
    state.OldPathList.release();
    state.BaseList.release();
    std::vector<std::uint32_t>().swap(state.ShotList);
    state.SidecarInfixList.release();
    state.StampList.release();
    state.CandidateSelection.reset();
    state.ChosenSelection.reset();
    // The run's names are the report's alone now, and packed they leave more room for the
    // folder read again.
    if (report != nullptr)
        report->pack();
    GiveBackFreedMemory(held);
    ScanFolder(state, fileSystem, nullptr, held + held / 64 + 16);
    MoveAllToChosen(state);
}

} // namespace quorvane
