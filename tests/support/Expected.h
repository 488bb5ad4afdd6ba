#pragma once

#include "core/ports/Desktop.h"
#include "core/renaming/NameRules.h"
#include "core/state/NameOrder.h"
#include "core/state/RenameState.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorvane {

// What the program must say and do, written the plain way, for tests to compare with. Free of
// any test framework, so GoogleTest and Qt Test suites both use it.

inline const std::u16string PlainQuestion = u"命令执行完毕，是否要打开文件夹查看？";

inline std::u16string NumberText(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// The completion question of a run that did not rename every entry: the summary line, the
// failure lines ("old -> new：reason\n" each, "……\n" after ten), a blank line, the question.
inline std::u16string QuestionAfter(std::size_t renamed, std::size_t unchanged, std::size_t failed,
                                    const std::u16string& failureLines = {})
{
    return u"已更名 " + NumberText(renamed) + u" 个文件，未改变 " + NumberText(unchanged) +
           u" 个，失败 " + NumberText(failed) + u" 个。\n" + failureLines + u"\n" + PlainQuestion;
}

// The same question as the core asks it: whether to open the folder, after a run that did
// `run`.
inline Question OpenFolderAfter(RunSummary run = {})
{
    return {QuestionKind::OpenFolder, std::move(run), 0};
}
inline RunSummary Summary(std::size_t renamed, std::size_t unchanged, std::size_t failed,
                          std::vector<FailedRename> firstFailures = {},
                          std::size_t notAttempted = 0)
{
    return {renamed, unchanged, failed, notAttempted, std::move(firstFailures)};
}
inline Notice NoticeOf(NoticeKind kind)
{
    return {kind, {}, {}};
}

// The replacement rule: every occurrence, left to right, never overlapping, never searching
// what was put in; without `matchCase`, each unit compared as the folders that fold case do.
inline std::u16string ReplacedReference(const std::u16string& text, const std::u16string& find,
                                        const std::u16string& replacement, bool matchCase = true)
{
    const auto key = [matchCase](std::u16string_view part) {
        return matchCase ? std::u16string(part) : UpcasedName(part);
    };
    std::u16string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!find.empty() && key(std::u16string_view(text).substr(i, find.size())) == key(find)) {
            result += replacement;
            i += find.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

// The name the run promises chosen position i under the state's mode.
inline std::u16string PromisedName(const RenameState& state, std::size_t i)
{
    switch (state.RenameMode) {
    case RenameMode::Prefix:
        // What the list shows: its entry, or the owed preview's name made from the texts.
        return state.PreviewPending ? PrefixName(state, i, state.Numbering)
                                    : std::u16string(state.ChosenList[i]);
    case RenameMode::Suffix:
        return std::u16string(state.BaseList[i]) + u"." + state.NewSuffixText;
    case RenameMode::Replace:
        break;
    }
    const std::u16string base(state.BaseList[i]);
    if (state.FindIsPattern) {
        // The engine is its own reference; a name it gave up on keeps its base.
        std::u16string replaced;
        if (state.FindPattern == nullptr || !state.FindPattern->replaceAll(base, replaced))
            replaced = base;
        return replaced + std::u16string(state.ExtensionList[i]);
    }
    return ReplacedReference(base, state.FindText, state.ReplaceText, state.FindMatchesCase) +
           std::u16string(state.ExtensionList[i]);
}

} // namespace quorvane
