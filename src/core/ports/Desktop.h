#pragma once

#include "core/ports/Patterns.h"

#include <cstddef>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quorvane {

enum class DialogAnswer { Ok, Cancel };

// What a notice tells. The core says which; the window words it.
enum class NoticeKind {
    ChooseFilesFirst,  // nothing is chosen to rename
    ChooseFolderFirst, // there is no folder
    EnterNewName,      // the mode's text is empty: the new name,
    EnterNewSuffix,    // the new extension,
    EnterFindText,     // the text to replace
    BadPattern,        // the find pattern or its replacement cannot be used, for `pattern`
    NothingToUndo,
    FolderUnreadable, // `folder` could not be read, for `error`
    OperationFailed,  // an operation broke off; the window shows what it left
};

struct Notice {
    NoticeKind kind = NoticeKind::OperationFailed;
    std::u16string folder;
    std::error_code error;
    PatternError pattern = {};
    friend bool operator==(const Notice&, const Notice&) = default;
};

// A rename that failed, as the completion question lists it.
struct FailedRename {
    std::u16string oldName;
    std::u16string newName;
    std::error_code error;
    friend bool operator==(const FailedRename&, const FailedRename&) = default;
};

// What the completion question tells of a run or an undo: its counts and its first failures.
struct RunSummary {
    static constexpr std::size_t listedFailures = 10;

    std::size_t renamed = 0;
    std::size_t unchanged = 0;
    std::size_t failed = 0;
    std::size_t notAttempted = 0; // the run was stopped before these
    std::vector<FailedRename> firstFailures;
    friend bool operator==(const RunSummary&, const RunSummary&) = default;

    // Every entry renamed: the plain question is enough.
    bool complete() const { return unchanged == 0 && failed == 0 && notAttempted == 0; }
};

// What a question asks: whether to open the folder after a run (with what the run did), or
// whether to put back `toUndo` renamed files.
enum class QuestionKind { OpenFolder, Undo };

struct Question {
    QuestionKind kind = QuestionKind::OpenFolder;
    RunSummary run;
    std::size_t toUndo = 0;
    friend bool operator==(const Question&, const Question&) = default;
};

// The desktop's services as the program uses them: modal boxes, the folder browser and the
// launching of the file manager or browser. The core talks to this port only, in values; the
// adapter words them.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal notice with one OK button, captioned "Quorvane".
    virtual void ShowNotice(const Notice& notice) = 0;

    // A modal question with OK (first, default) and Cancel; closing it counts as Cancel.
    virtual DialogAnswer AskOkCancel(const Question& question) = 0;

    // A folder chosen by the user, or nothing when the browser was cancelled.
    virtual std::optional<std::u16string> BrowseForFolder(const std::u16string& prompt) = 0;

    // Opens what "explorer " + argument names: a folder or a web address. Never waits.
    virtual std::error_code LaunchCommand(const std::u16string& commandText) = 0;
};

} // namespace quorvane
