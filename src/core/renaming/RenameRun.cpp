#include "core/renaming/RenameRun.h"

#include "core/filesystem/NativeText.h"
#include "core/filesystem/RenameCheck.h"
#include "core/renaming/ListedNames.h"
#include "core/renaming/NameRules.h"
#include "core/state/FolderScan.h"
#include "core/state/FreedMemory.h"
#include "core/state/ListMoves.h"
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
    NameFault fault = NameFault::None;
    const std::u16string_view newName = NewNameIn(state, position, nameBuffer, fault);
    const OldFile old(state, position);
    const Settled done = fault != NameFault::None
                             ? Settled{RenameOutcome::Failed, ErrorOfNameFault(fault)}
                             : renameOne(state, old, fileSystem, newName);
    report.add(done.outcome, done.error, old.name(), newName);
}

// Each entry's outcome by its place in the list, while the renames go in another order; added
// to the report, whose names these are, in list order at the end.
class Outcomes {
public:
    explicit Outcomes(std::size_t count) : m_outcomes(count, RenameOutcome::NotAttempted) {}
    void set(std::size_t position, const Settled& done)
    {
        m_outcomes[position] = done.outcome;
        if (done.error)
            m_errors.emplace_back(position, done.error);
    }
    void addTo(RenameReport& report)
    {
        std::sort(m_errors.begin(), m_errors.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        auto error = m_errors.begin();
        for (std::size_t position = 0; position < m_outcomes.size(); ++position) {
            const bool failed = error != m_errors.end() && error->first == position;
            report.addOutcome(m_outcomes[position], failed ? (error++)->second : std::error_code());
        }
    }

private:
    std::vector<RenameOutcome> m_outcomes;
    std::vector<std::pair<std::size_t, std::error_code>> m_errors;
};

// The renames of a pass whose names are lists of the state, in whatever order they come.
struct Pass {
    const RenameState& state;
    FileSystem& fileSystem;
    ProgressGate& gate;
    const TextList& newNames;
    // Names that must not be given, in list order: their files keep their names.
    const std::vector<FaultyName>& faults;
    Outcomes outcomes;
    std::size_t done = 0;
    bool stopped = false;

    void rename(std::size_t position, const OldFile& old, std::u16string_view newName)
    {
        const auto fault = faults.empty()
                               ? faults.end()
                               : std::lower_bound(faults.begin(), faults.end(), position,
                                                  [](const FaultyName& name, std::size_t at) {
                                                      return name.position < at;
                                                  });
        if (fault != faults.end() && fault->position == position)
            outcomes.set(position, {RenameOutcome::Failed, ErrorOfNameFault(fault->fault)});
        else
            outcomes.set(position, renameOne(state, old, fileSystem, newName));
        stopped = !gate.keepGoing(++done);
    }
    void inListOrder(std::size_t first)
    {
        for (std::size_t i = first; i < newNames.size() && !stopped; ++i)
            rename(i, OldFile(state, i), newNames[i]);
    }
    // The stretch's entries, but those before `first` in the list, already renamed.
    void stretch(const NameStretch& names, std::size_t first)
    {
        for (std::size_t k = 0; k < names.size() && !stopped; ++k) {
            if (names.position(k) >= first)
                rename(names.position(k), OldFile(names.oldName(k)), names.newName(k));
        }
    }
};

// Below this many entries the order is decided before the first rename: a thread of its own
// would cost more than deciding.
constexpr std::size_t decidedBesideTheRenames = 4096;

// The pass where the old names are a list of the state: the report shares it, and the new
// names too where the chosen entries are those (a Prefix preview), else one list made first.
// The renames go in the order the folder listed the files, the quickest for every folder,
// where no outcome depends on another; the report stays in list order either way. In a long
// list that is decided beside the first renames, which meanwhile go in list order: where no
// outcome depends on the order, any order of any part of them gives the same outcomes.
void renameSharingNames(const RenameState& state, FileSystem& fileSystem, ProgressGate& gate,
                        RenameReport& report)
{
    const std::size_t count = state.ChosenList.size();
    const TextList& oldNames = state.OldPathList.names();
    TextList made;
    std::vector<FaultyName> faults;
    const TextList& newNames = NewNames(state, made, {}, &faults);
    report.shareNames(oldNames, newNames);
    Pass pass{state, fileSystem, gate, newNames, faults, Outcomes(count)};
    if (count < decidedBesideTheRenames) {
        const PageVector<std::uint32_t> order = state.ListedOrder.of(oldNames);
        if (order.empty() || OutcomesDependOnOrder(state, oldNames, newNames)) {
            pass.inListOrder(0);
        } else {
            NameStretch names;
            for (std::size_t first = 0; first < count && !pass.stopped;
                 first += ListedNames::stretchEntries) {
                names.gather(oldNames, newNames, order, first,
                             std::min(count, first + ListedNames::stretchEntries));
                pass.stretch(names, 0);
            }
        }
    } else {
        ListedNames listed(state, oldNames, newNames);
        std::size_t first = 0;
        for (; first < count && !pass.stopped && listed.verdict() == ListedNames::Verdict::Pending;
             ++first)
            pass.rename(first, OldFile(state, first), newNames[first]);
        if (listed.verdict() != ListedNames::Verdict::Listed) {
            pass.inListOrder(first);
        } else {
            while (first < count && !pass.stopped) {
                const NameStretch* names = listed.next();
                if (names == nullptr)
                    break;
                pass.stretch(*names, first);
                listed.done();
            }
        }
    }
    pass.outcomes.addTo(report);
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
        if (state.FindIsPattern && state.FindPatternError)
            return NoticeKind::BadPattern;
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
        Notice notice{*refusal, {}, {}};
        if (*refusal == NoticeKind::BadPattern)
            notice.pattern = *state.FindPatternError;
        desktop.ShowNotice(notice);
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
