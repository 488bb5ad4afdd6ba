#include "core/renaming/RenameRun.h"

#include "core/filesystem/NativeText.h"
#include "core/filesystem/RenameCheck.h"
#include "core/renaming/NameRules.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "core/state/NameOrder.h"
#include "core/state/ProgressGate.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace quorvane {

namespace {

constexpr std::size_t listedFailures = 10;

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

std::u16string numberText(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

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

// Whether any entry's outcome could depend on when it is renamed: an old name met twice, an
// old path outside the folder, or a new name that is another entry's old or new name, compared
// as the folder compares names.
bool outcomesDependOnOrder(const RenameState& state, const std::vector<std::u16string>& newNames)
{
    const bool fold = state.Naming.comparesFolded();
    const auto key = [fold](std::u16string_view name) {
        return fold ? UpcasedName(name) : std::u16string(name);
    };
    std::unordered_map<std::u16string, std::size_t> oldNames;
    for (std::size_t i = 0; i < newNames.size(); ++i) {
        const OldFile old(state, i);
        if (!old.inFolder() || !oldNames.emplace(key(old.name()), i).second)
            return true;
    }
    std::unordered_set<std::u16string> taken;
    for (std::size_t i = 0; i < newNames.size(); ++i) {
        if (SettledWithoutCall(state, i, newNames[i]))
            continue;
        std::u16string newKey = key(newNames[i]);
        const auto holder = oldNames.find(newKey);
        if ((holder != oldNames.end() && holder->second != i) ||
            !taken.insert(std::move(newKey)).second)
            return true;
    }
    return false;
}

// The positions in the order the folder lists their files, those it no longer lists last.
std::vector<std::size_t> listedOrder(const RenameState& state, FileSystem& fileSystem)
{
    std::vector<FolderEntry> entries;
    if (fileSystem.listFolder(state.FolderPath, entries))
        return {};
    std::unordered_map<std::u16string_view, std::size_t> listedAt;
    listedAt.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        listedAt.emplace(entries[i].name, i);
    const std::size_t count = state.ChosenList.size();
    std::vector<std::pair<std::size_t, std::size_t>> ranks(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto listed = listedAt.find(OldFile(state, i).name());
        ranks[i] = {listed == listedAt.end() ? entries.size() + i : listed->second, i};
    }
    std::sort(ranks.begin(), ranks.end());
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = ranks[i].second;
    return order;
}

// The pass in the folder's own order, for a folder that walks its entries to find a name: the
// same outcomes as in list order, since none depends on another, in the report in list order.
// False, having done nothing, where the list order must be kept or the folder cannot be read.
bool renameInListedOrder(const RenameState& state, FileSystem& fileSystem, ProgressGate& gate,
                         RenameReport& report)
{
    const std::size_t count = state.ChosenList.size();
    std::vector<std::u16string> newNames(count);
    std::u16string nameBuffer;
    for (std::size_t i = 0; i < count; ++i)
        newNames[i] = NewNameIn(state, i, nameBuffer);
    if (outcomesDependOnOrder(state, newNames))
        return false;
    const std::vector<std::size_t> order = listedOrder(state, fileSystem);
    if (order.empty())
        return false;
    std::vector<Settled> done(count, Settled{RenameOutcome::NotAttempted, {}});
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t position = order[i];
        done[position] = renameOne(state, OldFile(state, position), fileSystem, newNames[position]);
        if (!gate.keepGoing(i + 1))
            break;
    }
    for (std::size_t i = 0; i < count; ++i)
        report.add(done[i].outcome, done[i].error, OldFile(state, i).name(), newNames[i]);
    return true;
}

void addNotAttempted(const RenameState& state, std::size_t position, std::u16string& nameBuffer,
                     RenameReport& report)
{
    const OldFile old(state, position);
    report.add(RenameOutcome::NotAttempted, {}, old.name(), NewNameIn(state, position, nameBuffer));
}

} // namespace

const char16_t* RefusalNotice(const RenameState& state)
{
    if (state.ChosenList.empty())
        return u"请先从列表1中选出要操作的文件";
    // Without a folder the new paths would point into the root folder.
    if (state.FolderPath.empty())
        return u"请先选择文件夹";
    switch (state.RenameMode) {
    case RenameMode::Prefix:
        return state.NewNameText.empty() ? u"请输入要更改的文件名" : nullptr;
    case RenameMode::Suffix:
        return state.NewSuffixText.empty() ? u"请输入要更改的文件后缀" : nullptr;
    case RenameMode::Replace:
        return state.FindText.empty() ? u"请将替换的字符输入完整" : nullptr;
    }
    return nullptr;
}

std::optional<Settled> SettledWithoutCall(const RenameState& state, std::size_t position,
                                          std::u16string_view newName)
{
    return settledFor(state, OldFile(state, position), newName);
}

std::u16string FailureReason(std::error_code error)
{
    struct Reason {
        std::errc code;
        const char16_t* text;
    };
    static constexpr Reason reasons[] = {
        {std::errc::file_exists, u"目标文件已存在"},
        {std::errc::no_such_file_or_directory, u"文件已不存在"},
        {std::errc::invalid_argument, u"文件名不允许"},
        {std::errc::illegal_byte_sequence, u"文件名不允许"},
        {std::errc::permission_denied, u"拒绝访问"},
        {std::errc::operation_not_permitted, u"拒绝访问"},
        {std::errc::read_only_file_system, u"文件系统只读"},
        {std::errc::filename_too_long, u"文件名太长"},
        {std::errc::cross_device_link, u"不能跨设备移动"},
        {std::errc::io_error, u"读写出错"},
        {std::errc::no_space_on_device, u"磁盘空间不足"},
        {std::errc::device_or_resource_busy, u"文件正被使用"},
        {std::errc::too_many_links, u"链接过多"},
        {std::errc::too_many_symbolic_link_levels, u"链接过多"},
        {std::errc::not_a_directory, u"不是文件夹"},
    };
    for (const Reason& reason : reasons) {
        if (error == reason.code)
            return reason.text;
    }
    const std::string code = std::to_string(error.value());
    return u"系统错误（代码 " + std::u16string(code.begin(), code.end()) + u"）";
}

std::u16string FolderReadNotice(const std::u16string& folder, std::error_code error)
{
    std::u16string notice = u"无法读取文件夹：" + folder + u"，";
    notice +=
        error == std::errc::no_such_file_or_directory ? u"文件夹不存在" : FailureReason(error);
    return notice;
}

std::u16string RunSummary(const RenameReport& report)
{
    const std::size_t notAttempted = report.count(RenameOutcome::NotAttempted);
    std::u16string summary = notAttempted == 0 ? u"" : u"已停止：";
    summary += u"已更名 " + numberText(report.count(RenameOutcome::Renamed)) + u" 个文件，未改变 " +
               numberText(report.count(RenameOutcome::Unchanged)) + u" 个，失败 " +
               numberText(report.count(RenameOutcome::Failed)) + u" 个";
    if (notAttempted != 0)
        summary += u"，未处理 " + numberText(notAttempted) + u" 个";
    summary += u"。";
    return summary;
}

std::u16string CompletionQuestion(const RenameReport& report)
{
    static const std::u16string question = u"命令执行完毕，是否要打开文件夹查看？";
    if (report.count(RenameOutcome::Renamed) == report.size())
        return question;
    std::u16string text = RunSummary(report);
    text += u'\n';
    std::size_t listed = 0;
    for (const RenameEntry& entry : report) {
        if (entry.outcome != RenameOutcome::Failed)
            continue;
        if (listed == listedFailures) {
            text += u"……\n";
            break;
        }
        ++listed;
        text += entry.oldName;
        text += u" -> ";
        text += entry.newName;
        text += u"：";
        text += FailureReason(entry.error);
        text += u'\n';
    }
    text += u'\n';
    text += question;
    return text;
}

RenameReport RunRename(RenameState& state, FileSystem& fileSystem, Desktop& desktop,
                       Progress* progress)
{
    RenameReport report;
    if (const char16_t* notice = RefusalNotice(state)) {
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
    // Room for every name at a typical length: the names are copied once, never regrown.
    report.reserve(count, count * 2 * 16);
    {
        const RenamesInFolder renames(fileSystem, state.FolderPath);
        ProgressGate gate(progress, LongWork::Rename, count);
        if (state.Naming.walksNames && count > 1 &&
            renameInListedOrder(state, fileSystem, gate, report))
            return report;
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
        desktop.ShowNotice(u"没有可以撤销的更名");
        return report;
    }
    if (desktop.AskOkCancel(
            u"将把上次更名的 " + numberText(renamed) + u" 个文件改回原名，是否继续？", u"对话框") !=
        DialogAnswer::Ok)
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
    if (desktop.AskOkCancel(CompletionQuestion(report), u"对话框") == DialogAnswer::Ok)
        report.launchError = desktop.LaunchCommand(u"explorer " + state.FolderPath);
    RefreshAfterRun(state, fileSystem);
}

void RefreshAfterRun(RenameState& state, FileSystem& fileSystem)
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
    state.ExtensionList.release();
    state.OldPathList.release();
    state.BaseList.release();
    std::vector<std::uint32_t>().swap(state.ShotList);
    state.SidecarInfixList.release();
    state.StampList.release();
    state.CandidateSelection.reset();
    state.ChosenSelection.reset();
    ScanFolder(state, fileSystem, nullptr, held + held / 64 + 16);
    MoveAllToChosen(state);
}

} // namespace quorvane
