/*
 * Renames the chosen files of one folder and reports each result. RunRename refuses with a notice
 * and an empty report when no file is chosen, no folder is set or the current mode's text is
 * empty. Otherwise renameOne handles each position between beginRenames and endRenames. FinishRun
 * then asks the completion question and rebuilds the lists from a fresh scan.
 */
#include "renaming/RenameRun.h"

#include "filesystem/NativeText.h"
#include "renaming/NameRules.h"
#include "state/FolderScan.h"
#include "state/ListMoves.h"

#include <algorithm>

namespace quorvane {

namespace {

// With 12 failures the question names 10 and adds an ellipsis line; with exactly 10 failures no
// ellipsis appears.
constexpr std::size_t listedFailures = 10;

// Prefix, like any value the switch does not name, needs NewNameText.
const std::u16string& textOfMode(const RenameState& state)
{
    switch (state.RenameMode) {
    case RenameMode::Suffix:
        return state.NewSuffixText;
    case RenameMode::Replace:
        return state.FindText;
    case RenameMode::Prefix:
        break;
    }
    return state.NewNameText;
}

// Matches textOfMode case for case, so the notice names the field that was found empty.
const char16_t* noticeForMissingText(RenameMode mode)
{
    switch (mode) {
    case RenameMode::Suffix:
        return u"请输入要更改的文件后缀";
    case RenameMode::Replace:
        return u"请将替换的字符输入完整";
    case RenameMode::Prefix:
        break;
    }
    return u"请输入要更改的文件名";
}

// A path under folder loses the folder and one separator but keeps deeper parts: folder "x" and
// path "x/y/z" give "y/z" (separator written as /). The separator test stops "xy/z" from matching.
// Such a path falls back to the text after its last separator, "z", or to the whole path if it has
// no separator.
std::u16string_view nameAfterFolder(std::u16string_view path, std::u16string_view folder)
{
    if (path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
        path[folder.size()] == PathSeparator)
        return path.substr(folder.size() + 1);
    const auto separator = path.find_last_of(PathSeparator);
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

// Holds the folder announced to the port for the renames of one run, whatever happens.
class RenamesInFolder {
public:
    // The destructor pairs endRenames with this call even when the loop is left by an exception.
    // Copying is deleted, so the pair is never repeated.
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

// to_string of an unsigned value gives only ASCII digits, so widening each char to char16_t keeps
// them; 12 becomes u"12".
std::u16string numberText(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// OldPathList is indexed in step with ChosenList. The new path is built first, so a failed entry
// still shows its target. Four cases are then tried in order: a missing old path, an unsafe name,
// an identical path (Unchanged, with no file system call) and the rename itself.
RenameEntry renameOne(const RenameState& state, std::size_t position, FileSystem& fileSystem)
{
    RenameEntry entry;
    if (position < state.OldPathList.size())
        entry.oldPath = state.OldPathList[position];
    const std::u16string newName = NewName(state, position);
    entry.newPath = FullPath(state.FolderPath, newName);
    if (position >= state.OldPathList.size()) {
        entry.outcome = RenameOutcome::Failed;
        entry.error = std::make_error_code(std::errc::no_such_file_or_directory);
    } else if (IsUnsafeName(newName)) {
        // A typed separator or ".." would move the file out of its folder.
        entry.outcome = RenameOutcome::Failed;
        entry.error = std::make_error_code(std::errc::invalid_argument);
    } else if (entry.oldPath == entry.newPath) {
        entry.outcome = RenameOutcome::Unchanged;
    } else if (const std::error_code error = fileSystem.rename(entry.oldPath, entry.newPath)) {
        entry.outcome = RenameOutcome::Failed;
        entry.error = error;
    } else {
        entry.outcome = RenameOutcome::Renamed;
    }
    return entry;
}

} // namespace

std::size_t RenameReport::count(RenameOutcome outcome) const
{
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [outcome](const RenameEntry& entry) { return entry.outcome == outcome; }));
}

// Comparing with an errc value compares as a portable condition, so system-specific codes of the
// same kind match. The first matching test wins; any other error uses the system message,
// converted from UTF-8.
std::u16string FailureReason(std::error_code error)
{
    if (error == std::errc::file_exists)
        return u"目标文件已存在";
    if (error == std::errc::no_such_file_or_directory)
        return u"文件已不存在";
    if (error == std::errc::invalid_argument || error == std::errc::illegal_byte_sequence)
        return u"文件名不允许";
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system)
        return u"拒绝访问";
    if (error == std::errc::filename_too_long)
        return u"文件名太长";
    return textFromUtf8(error.message());
}

std::u16string CompletionQuestion(const RenameReport& report)
{
    static const std::u16string question = u"命令执行完毕，是否要打开文件夹查看？";
    const std::size_t failed = report.count(RenameOutcome::Failed);
    if (failed == 0)
        return question;
    std::u16string text = u"有 " + numberText(failed) + u" 个文件未能更名：\n";
    std::size_t listed = 0;
    for (const RenameEntry& entry : report.entries) {
        if (entry.outcome != RenameOutcome::Failed)
            continue;
        if (listed == listedFailures) {
            text += u"……\n";
            break;
        }
        ++listed;
        text += nameAfterFolder(entry.oldPath, report.folder);
        text += u" -> ";
        text += nameAfterFolder(entry.newPath, report.folder);
        text += u"：";
        text += FailureReason(entry.error);
        text += u'\n';
    }
    text += u'\n';
    text += question;
    return text;
}

RenameReport RunRename(RenameState& state, FileSystem& fileSystem, Desktop& desktop)
{
    RenameReport report;
    // Each refusal returns with ran false and no entries, and FinishRun is not called.
    if (state.ChosenList.empty()) {
        desktop.ShowNotice(u"请先从列表1中选出要操作的文件");
        return report;
    }
    // Without a folder the new paths would point into the root folder.
    if (state.FolderPath.empty()) {
        desktop.ShowNotice(u"请先选择文件夹");
        return report;
    }
    if (textOfMode(state).empty()) {
        desktop.ShowNotice(noticeForMissingText(state.RenameMode));
        return report;
    }
    report.ran = true;
    report.folder = state.FolderPath;
    const std::size_t count = state.ChosenList.size();
    report.entries.reserve(count);
    {
        const RenamesInFolder renames(fileSystem, state.FolderPath);
        // The loop counts ChosenList, not OldPathList. A position without an old path becomes a
        // Failed entry, which keeps one entry per chosen file.
        for (std::size_t i = 0; i < count; ++i)
            report.entries.push_back(renameOne(state, i, fileSystem));
    }
    FinishRun(state, fileSystem, desktop, report);
    return report;
}

// launchError is set only on OK. CandidateList is cleared before ScanFolder because the scan
// appends to a non-empty list, which would leave the old candidates ahead of the new ones.
void FinishRun(RenameState& state, FileSystem& fileSystem, Desktop& desktop, RenameReport& report)
{
    if (desktop.AskOkCancel(CompletionQuestion(report), u"对话框") == DialogAnswer::Ok)
        report.launchError = desktop.LaunchCommand(u"explorer " + state.FolderPath);
    state.CandidateList.clear();
    state.CandidateSelection.reset();
    ScanFolder(state, fileSystem);
    state.ChosenList.clear();
    state.ChosenSelection.reset();
    DeriveOldPaths(state);
    MoveAllToChosen(state);
}

} // namespace quorvane
