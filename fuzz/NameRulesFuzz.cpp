// Random names, texts and list moves through the name derivations, the new-name rules and a
// whole rename run on the in-memory file system: no crash, no out-of-range access, the
// rules hold, and no file is lost.
//
// Input: UTF-16LE code units in fields split by U+FFFF: a control unit (the mode, the answer),
// the new name, the suffix, the find text, the replacement, the moves (one unit each: the
// move in the low 3 bits, the selected position above), then the file names.
#include "core/renaming/NameRules.h"
#include "core/renaming/RenameRun.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "support/Expected.h"
#include "support/FakeDesktop.h"
#include "support/FakeFileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

using namespace quorvane;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void checkDerivations(std::u16string_view name)
{
    const std::u16string_view base = BaseOf(name);
    const std::u16string_view extension = ExtensionOf(name);
    check(std::u16string(base) + std::u16string(extension) == name);
    if (extension.empty())
        check(name.find(u'.') == std::u16string_view::npos);
    else
        check(extension.front() == u'.' && extension.find(u'.', 1) == std::u16string_view::npos);
}

void checkParallel(const RenameState& state)
{
    check(state.OldPathList.size() == state.ChosenList.size());
    check(state.ExtensionList.size() == state.ChosenList.size());
    check(state.BaseList.size() == state.ChosenList.size());
}

void move(RenameState& state, char16_t unit)
{
    const std::size_t position = unit >> 3; // may lie beyond either list
    switch (unit & 7) {
    case 0:
        state.CandidateSelection = position;
        MoveSelectedToChosen(state);
        break;
    case 1:
        MoveAllToChosen(state);
        break;
    case 2:
        state.ChosenSelection = position;
        MoveSelectedToCandidates(state);
        break;
    case 3:
        MoveAllToCandidates(state);
        break;
    case 4:
        state.ChosenSelection = position;
        state.CandidateSelection = position / 2;
        MoveSelectedUp(state);
        break;
    case 5:
        state.ChosenSelection = position;
        state.CandidateSelection = position / 2;
        MoveSelectedDown(state);
        break;
    case 6:
        SetNewNameText(state, state.NewNameText + unit);
        break;
    default:
        SetNewNameText(state, {});
        break;
    }
}

std::multiset<std::string> contentsOf(const FakeFileSystem& fs)
{
    std::multiset<std::string> contents;
    for (const auto& name : fs.names(u"f")) {
        if (auto content = fs.content(FullPath(u"f", name)))
            contents.insert(*content);
    }
    return contents;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::u16string> fields(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0xFFFF)
            fields.emplace_back();
        else
            fields.back().push_back(unit);
    }
    fields.resize(std::max<std::size_t>(fields.size(), 6));
    const char16_t control = fields[0].empty() ? 0 : fields[0][0];

    for (const auto& field : fields) {
        checkDerivations(field);
        for (const auto& find : fields)
            check(ReplaceAll(field, find, fields[4]) == ReplacedReference(field, find, fields[4]));
    }

    FakeFileSystem fs;
    fs.addFolder(u"f");
    std::set<std::u16string> names;
    for (std::size_t i = 6; i < fields.size() && names.size() < 32; ++i) {
        if (!IsUnsafeName(fields[i]) && names.insert(fields[i]).second)
            fs.addFile(u"f", fields[i], std::to_string(i));
    }
    const auto contentsBefore = contentsOf(fs);

    RenameState state;
    state.FolderPath = u"f";
    LoadFolder(state, fs);
    state.RenameMode = static_cast<RenameMode>(control % 3);
    state.NewSuffixText = fields[2];
    state.FindText = fields[3];
    state.ReplaceText = fields[4];
    for (std::size_t i = 0; i < std::min<std::size_t>(fields[5].size(), 64); ++i) {
        move(state, fields[5][i]);
        checkParallel(state);
    }
    SetNewNameText(state, fields[1]);
    checkParallel(state);

    for (std::size_t i = 0; i < state.ChosenList.size(); ++i) {
        const std::u16string expected = PromisedName(state, i);
        check(NewName(state, i) == expected);
        check(NewPath(state, i) == FullPath(u"f", expected));
    }
    NewName(state, state.ChosenList.size() + 1); // beyond the list: no access out of range

    FakeDesktop desktop;
    desktop.fallbackAnswer = (control & 8) ? DialogAnswer::Ok : DialogAnswer::Cancel;
    const RenameReport report = RunRename(state, fs, desktop);
    check(contentsOf(fs) == contentsBefore);
    check(fs.names(u"f").size() == names.size());
    for (const RenameEntry& entry : report) {
        if (entry.outcome == RenameOutcome::Failed)
            check(static_cast<bool>(entry.error));
    }
    if (report.ran) {
        checkParallel(state);
        check(state.CandidateList.empty());
        check(desktop.texts(FakeDesktop::Service::Question).size() == 1);
    }
    return 0;
}
