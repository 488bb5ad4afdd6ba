// Random rename plans on real folders: whatever the names, texts and list moves, no file is
// lost, overwritten or moved out, and the report and the question tell the truth.
// A failing case prints its seed; QUORVANE_SEED=<seed> runs that case alone.
#include "core/renaming/NothingLost.h"

#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/filesystem/RenameCheck.h"
#include "core/renaming/NameRules.h"
#include "core/renaming/PlanWorker.h"
#include "core/renaming/RenamePlan.h"
#include "core/renaming/RenameRun.h"
#include "core/renaming/TimeStamps.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "core/state/NameOrder.h"
#include "support/CompanionChecks.h"
#include "support/Expected.h"
#include "support/FakeDesktop.h"
#include "support/FakePhotoDates.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <stop_token>
#include <thread>

namespace quorvane {
namespace {

using Random = std::mt19937_64;

std::size_t below(Random& random, std::size_t bound)
{
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
}

bool oneIn(Random& random, std::size_t n)
{
    return below(random, n) == 0;
}

std::u16string number(std::size_t n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Where the folder folds case (Windows, exFAT) it keeps one of two names differing only in case.
bool foldsCase = false;

std::u16string nameKey(std::u16string_view name)
{
    return foldsCase ? UpcasedName(name) : std::u16string(name);
}

// The letter in the other case, for ASCII and the scripts whose case a folder folds beyond it:
// Latin-1, Greek, Cyrillic and the full-width forms.
char16_t otherCase(char16_t unit)
{
    const auto between = [unit](char16_t first, char16_t last) {
        return unit >= first && unit <= last;
    };
    if (between(u'a', u'z') || between(u'à', u'þ') || between(u'α', u'ω') || between(u'а', u'я') ||
        between(u'ａ', u'ｚ')) {
        if (unit == u'÷' || unit == u'ς')
            return unit;
        return static_cast<char16_t>(unit - 0x20); // each script's capitals lie 0x20 below
    }
    if (between(u'A', u'Z') || between(u'À', u'Þ') || between(u'Α', u'Ω') || between(u'А', u'Я') ||
        between(u'Ａ', u'Ｚ')) {
        if (unit == u'×' || unit == u'\u03a2')
            return unit;
        return static_cast<char16_t>(unit + 0x20);
    }
    return unit;
}

// Small numbers, so that the names collide with running numbers and with each other. Names that
// only POSIX disks hold, where `posixNames`.
std::u16string awkwardName(Random& random, const std::vector<std::u16string>& made, bool posixNames)
{
    const std::u16string n = number(1 + below(random, 8));
    if (oneIn(random, 4)) { // the files of one shot: a raw and its JPEG, a clip, sidecars
        static const std::u16string kinds[] = {u".JPG", u".NEF",     u".MOV", u".AAE",
                                               u".xmp", u".JPG.xmp", u".jpg", u""};
        // Bases that carry times, so that stamps come from names too, some in one second.
        static const std::u16string bases[] = {u"IMG_", u"IMG_20240501_12000",
                                               u"mmexport171455760000"};
        return bases[below(random, std::size(bases))] + n + kinds[below(random, std::size(kinds))];
    }
    switch (below(random, posixNames ? 14 : 12)) {
    case 0:
        return u"f" + n + u".txt";
    case 1:
        return n + u".txt"; // chains: 2.txt -> 3.txt -> 4.txt
    case 2:
        return u"new" + n + (oneIn(random, 2) ? u".jpg" : u"");
    case 3: { // a twin differing only in case
        std::u16string twin = made.empty() ? u"Case.TXT" : made[below(random, made.size())];
        for (char16_t& unit : twin)
            unit = otherCase(unit);
        return twin;
    }
    case 4:
        return u"a.b" + n + u".tar.gz";
    case 5:
        return u"README" + n;
    case 6:
        return u".hidden" + n;
    case 7:
        return u"照片" + n + u".jpg";
    case 8:
        return u"😀" + n + u".png";
    case 9:
        return std::u16string(200 + below(random, 50), u'n') + n + u".txt";
    case 10:
        return std::u16string(60 + below(random, 20), u'长') + n + u".jpg";
    case 11: { // letters that fold beyond ASCII, in either case
        static const std::u16string words[] = {u"Été", u"ÉCOLE", u"ΑΘΗΝΑ", u"МОСКВА", u"ＩＭＧ_"};
        std::u16string name = words[below(random, std::size(words))];
        for (char16_t& unit : name) {
            if (oneIn(random, 2))
                unit = otherCase(unit);
        }
        return name + n + u".jpg";
    }
    case 12:
        return u"space " + n + u".txt "; // Windows drops trailing blanks
    case 13:
        return u"bad\xdcff" + n + u".bin"; // an invalid UTF-8 byte on disk
    default:
        return u"IMG_" + n + u".JPG";
    }
}

// Texts a user might type, or paste by mistake.
std::u16string awkwardText(Random& random)
{
    static const std::u16string texts[] = {
        u"f",      u"new",   u"IMG_",   u"照片",   u"😀",
        u"/",      u"\\",    u"..",     u".",      u"a/b",
        u"../x",   u"..\\x", u"\t",     u"x\x01y", u"\x1f",
        u" ",      u"1",     u"2",      u"txt",    u".txt",
        u"x.y.z",  u"a.",    u"JPG",    u"n",      std::u16string(70, u'长'),
        u"É",      u"é",     u"ＩＭＧ", u"ｉｍｇ", u"Θ",
        u"θ",      u"М",     u"м",
#ifndef _WIN32
        u"\xdcfe",
#endif
    };
    return texts[below(random, std::size(texts))];
}

std::u16string pieceOf(Random& random, std::u16string_view text)
{
    if (text.empty())
        return u"n";
    const std::size_t from = below(random, text.size());
    return std::u16string(
        text.substr(from, 1 + below(random, std::min<std::size_t>(4, text.size() - from))));
}

// Patterns from a small grammar of what people type: pieces of names, classes, groups,
// anchors, quantifiers, case-insensitive parts, now and then one that does not compile or that
// backtracks without end.
std::u16string randomPattern(Random& random)
{
    static const std::u16string atoms[] = {
        u"IMG_",    u"1",     u"照片",       u"\\.",     u".",         u"\\d",
        u"\\s",     u"[a-z]", u"[^_]",       u"n",       u"😀",         u"É",
        u"(?i)img", u"\\w",   u"\\(\\d+\\)", u"\\x{e9}", u"(?<n>\\d)", u"txt"};
    static const std::u16string quantifiers[] = {u"", u"", u"*", u"+", u"?", u"{2}", u"+?"};
    if (oneIn(random, 25))
        return oneIn(random, 2) ? u"(" : u"[a-";
    if (oneIn(random, 25))
        return u"(n+)+$"; // on the long names of n, a verdict rather than a hang
    std::u16string pattern = oneIn(random, 4) ? u"^" : u"";
    const std::size_t parts = 1 + below(random, 4);
    for (std::size_t part = 0; part < parts; ++part) {
        std::u16string atom = atoms[below(random, std::size(atoms))];
        if (oneIn(random, 3))
            atom = u"(" + atom + u")";
        pattern += atom + quantifiers[below(random, std::size(quantifiers))];
        if (oneIn(random, 8))
            pattern += u"|";
    }
    if (oneIn(random, 4))
        pattern += u"$";
    return pattern;
}

std::u16string randomReplacement(Random& random)
{
    static const std::u16string pieces[] = {
        u"",   u"x", u"$1", u"$0", u"${1}", u"${n}", u"\\U$0", u"\\L$0", u"\\u$1", u"\\E",
        u"$$", u"/", u"-",  u"照", u"$2",   u".",    u"\\",    u"${",    u"1",     u"\\l"};
    std::u16string replacement;
    const std::size_t parts = below(random, 3);
    for (std::size_t part = 0; part < parts; ++part)
        replacement += pieces[below(random, std::size(pieces))];
    return replacement;
}

std::map<std::u16string, std::string> filesIn(const std::filesystem::path& folder)
{
    std::map<std::u16string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[TextOfPath(entry.path().filename())].assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

std::multiset<std::string> contentsOf(const std::map<std::u16string, std::string>& files)
{
    std::multiset<std::string> contents;
    for (const auto& [name, content] : files)
        contents.insert(content);
    return contents;
}

// The files of the folder as the run should have left them, one report entry at a time.
class FolderModel {
public:
    explicit FolderModel(std::map<std::u16string, std::string> files) : m_files(std::move(files)) {}

    // The name a file is held under that the system finds by `name`, if any.
    const std::u16string* held(const std::u16string& name) const
    {
        for (const auto& file : m_files) {
            if (nameKey(file.first) == nameKey(name))
                return &file.first;
        }
        return nullptr;
    }
    const std::string& content(const std::u16string& heldName) const
    {
        return m_files.at(heldName);
    }
    // Taken by a file, the kept folder, or (on Windows) a name differing only in case.
    bool taken(const std::u16string& name, const std::u16string& except) const
    {
        if (nameKey(name) == nameKey(u"sub"))
            return true;
        return std::any_of(m_files.begin(), m_files.end(), [&](const auto& file) {
            return file.first != except && nameKey(file.first) == nameKey(name);
        });
    }
    void move(const std::u16string& from, const std::u16string& to)
    {
        auto node = m_files.extract(from);
        node.key() = to;
        m_files.insert(std::move(node));
    }
    const std::map<std::u16string, std::string>& files() const { return m_files; }

private:
    std::map<std::u16string, std::string> m_files;
};

#ifndef _WIN32
bool diskTakes(const std::u16string& name, bool windowsNames)
{
    std::string bytes;
    return NativeBytesFromText(name, bytes) && bytes.size() <= 255 &&
           !(windowsNames && CheckWindowsName(name));
}
#endif

void runCase(std::uint64_t seed, const Medium& medium, const Patterns* patterns)
{
    Random random(seed);
    TempFolder root(medium.parent);
    root.makeFolder(u"work");
    root.makeFolder(FullPath(u"work", u"sub"));
    root.write(FullPath(FullPath(u"work", u"sub"), u"keep.txt"), "kept");
    const std::filesystem::path work = root.pathOf(u"work");

    std::vector<std::u16string> names;
    std::set<std::u16string> keys;
    const std::size_t fileCount = 1 + below(random, 60);
    while (names.size() < fileCount) {
        std::u16string name = awkwardName(random, names, !medium.windowsNames);
        if (nameKey(name) == nameKey(u"sub") || !keys.insert(nameKey(name)).second)
            continue;
        root.write(FullPath(u"work", name), "content " + std::to_string(names.size()));
        names.push_back(std::move(name));
    }

    NativeFileSystem fs;
    FakeDesktop desktop;
    RenameState state;
    state.FolderPath = FullPath(root.text(), u"work");
    LoadFolder(state, fs);
    SetShareShotNumbers(state, oneIn(random, 2));
    ASSERT_NO_FATAL_FAILURE(ExpectParallel(state));
    ASSERT_EQ(state.Naming, (FolderNaming{medium.foldsCase, medium.windowsNames}));

    // The user's moves, in a random order. A preview before the last move makes the companions
    // come from preview names (old paths that name no file, or another file); rarely, as then
    // little else happens.
    const bool previewsBetweenMoves = oneIn(random, 8);
    const std::size_t steps = below(random, 3 * fileCount + 4);
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t move = below(random, 20);
        if (move < 10 && !state.CandidateList.empty()) {
            state.CandidateSelection = below(random, state.CandidateList.size());
            MoveSelectedToChosen(state);
        } else if (move == 10) {
            MoveAllToChosen(state);
        } else if (move == 11 && !state.ChosenList.empty()) {
            state.ChosenSelection = below(random, state.ChosenList.size());
            MoveSelectedToCandidates(state);
        } else if (move < 17) {
            if (!state.ChosenList.empty())
                state.ChosenSelection = below(random, state.ChosenList.size());
            if (!state.CandidateList.empty())
                state.CandidateSelection = below(random, state.CandidateList.size());
            if (move % 2 == 0)
                MoveSelectedUp(state);
            else
                MoveSelectedDown(state);
        } else if (move == 17 && previewsBetweenMoves) {
            SetNewNameText(state, awkwardText(random)); // a preview in any mode
        } else if (move == 18) {
            ReverseChosen(state);
        } else if (move == 19 && !state.ChosenList.empty()) {
            MoveChosenEntry(state, below(random, state.ChosenList.size()),
                            below(random, state.ChosenList.size())); // a drag
        }
        ASSERT_NO_FATAL_FAILURE(ExpectParallel(state));
    }

    state.RenameMode = static_cast<RenameMode>(below(random, 3));
    state.NewSuffixText = oneIn(random, 15) ? u"" : awkwardText(random);
    if (!state.BaseList.empty() && oneIn(random, 2))
        state.FindText = pieceOf(random, state.BaseList[below(random, state.BaseList.size())]);
    else
        state.FindText = oneIn(random, 15) ? u"" : awkwardText(random);
    state.ReplaceText = oneIn(random, 4) ? u"" : awkwardText(random);
    state.FindMatchesCase = !oneIn(random, 3);
    if (patterns != nullptr && state.RenameMode == RenameMode::Replace && !oneIn(random, 4)) {
        state.FindIsPattern = true;
        state.FindText = randomPattern(random);
        state.ReplaceText = randomReplacement(random);
        CompileFindPattern(state, *patterns);
    }
    if (oneIn(random, 2)) // numbers that start anywhere, with zeros in front or not
        SetNumberFormat(state, {below(random, 12), 1 + static_cast<int>(below(random, 4))});
    if (oneIn(random, 3)) { // names from the time taken: a few times, so stamps repeat
        FakePhotoDates dates;
        for (std::size_t i = 0; i < state.OldPathList.size(); ++i) {
            if (!oneIn(random, 3))
                dates.setTaken(state.OldPathList[i],
                               WallClockTime(std::chrono::hours(below(random, 4))));
            if (oneIn(random, 2)) // two devices whose clocks are set right
                dates.devices[state.OldPathList[i]] = oneIn(random, 2) ? u"Camera" : u"Phone";
        }
        if (oneIn(random, 2))
            state.Corrections[u"Camera"] =
                std::chrono::hours(below(random, 3)) - std::chrono::minutes(below(random, 90));
        // Formats whose stamps collide, are empty, or would leave the folder.
        static const char16_t* const formats[] = {u"full", u"hour", u"none", u"slash"};
        const std::u16string format = formats[below(random, std::size(formats))];
        const StampWriter write = [&format](const FileStamp& time) -> std::u16string {
            const auto hour = std::chrono::floor<std::chrono::hours>(time.wallClock);
            const std::u16string hours = number(std::size_t(hour.time_since_epoch().count()));
            if (format == u"full")
                return u"d" + hours + u"_" + number(std::size_t((time.wallClock - hour).count()));
            if (format == u"hour")
                return hours;
            return format == u"none" ? u"" : u"a/" + hours;
        };
        ASSERT_TRUE(ReadStamps(state, fs, dates, format, write));
        NumberFormat byTime = state.Numbering;
        byTime.kind = NumberingKind::TimeTaken;
        if (oneIn(random, 2)) { // names in one zone
            byTime.clock = StampClock::OneZone;
            if (oneIn(random, 2))
                byTime.zone = std::chrono::hours(9);
        }
        SetNumberFormat(state, byTime);
        // The stamps are written on the clock just chosen.
        ASSERT_TRUE(ReadStamps(state, fs, dates, format, write));
        PreviewAfterMove(state);
    }
    // The window owes the preview while it types, the names made as they are shown.
    const bool owed = oneIn(random, 2);
    if (state.RenameMode == RenameMode::Prefix) {
        static const std::u16string colliding[] = {u"f", u"new", u"", u"IMG_"};
        std::u16string text = oneIn(random, 2) ? colliding[below(random, 4)] : awkwardText(random);
        if (owed) {
            state.NewNameText = std::move(text);
            DeferNamePreview(state);
        } else {
            SetNewNameText(state, std::move(text));
        }
    }
    if (oneIn(random, 3) && !state.ChosenList.empty()) { // reordered after the preview
        state.ChosenSelection = below(random, state.ChosenList.size());
        MoveSelectedDown(state);
    }
    desktop.fallbackAnswer = oneIn(random, 2) ? DialogAnswer::Ok : DialogAnswer::Cancel;

    const RenameState before = state;
#ifdef _WIN32
    // Wine keeps names as UTF-8 on the host, where a name beyond 255 bytes fares as on no
    // Windows file system; such plans are left to the POSIX run.
    for (std::size_t i = 0; i < state.ChosenList.size(); ++i) {
        std::string bytes;
        if (!NativeBytesFromText(PromisedName(state, i), bytes) || bytes.size() > 255)
            return;
    }
#endif
    const auto filesBefore = filesIn(work);
    ASSERT_EQ(filesBefore.size(), fileCount);

    const RenamePlan plan = PlanRename(state);
    // The same plan made on another thread from the window's copy; where the preview is owed,
    // its names, put into the list or not, are the ones the run gives.
    {
        RenameState input = PlanInputOf(state);
        std::optional<RenamePlan> aside;
        // Beside the names the window makes meanwhile from the same compiled pattern.
        std::thread planner([&] { aside = PlanRename(input, std::stop_token()); });
        for (std::size_t i = 0; i < state.ChosenList.size(); ++i)
            NewName(state, i);
        planner.join();
        ASSERT_TRUE(aside.has_value());
        EXPECT_EQ(aside->verdicts, plan.verdicts);
        EXPECT_EQ(aside->refusal, plan.refusal);
        if (state.PreviewPending && !plan.refusal && oneIn(random, 2)) {
            ASSERT_TRUE(TakeNamePreview(state, aside->newNames));
            for (std::size_t i = 0; i < state.ChosenList.size(); ++i)
                ASSERT_EQ(state.ChosenList[i], PromisedName(before, i));
        }
    }
    const RenameReport report = RunRename(state, fs, desktop);

    // The plan foretold every entry: the same outcome, and for a failure the same reason.
    if (report.ran) {
        EXPECT_FALSE(plan.refusal.has_value());
        EXPECT_FALSE(state.FindPatternError.has_value());
        ASSERT_EQ(plan.verdicts.size(), report.size());
        for (std::size_t i = 0; i < plan.verdicts.size(); ++i) {
            std::string shown;
            NativeBytesFromText(before.OldPathList[i] + u" -> " + PromisedName(before, i), shown);
            SCOPED_TRACE("plan of entry " + std::to_string(i) + ": " + shown);
            const Verdict verdict = plan.verdicts[i];
            const RenameEntry& entry = report[i];
            switch (entry.outcome) {
            case RenameOutcome::Renamed:
                EXPECT_EQ(verdict, Verdict::Renamed);
                break;
            case RenameOutcome::Unchanged:
                EXPECT_EQ(verdict, Verdict::Unchanged);
                break;
            case RenameOutcome::Failed:
                ASSERT_TRUE(IsFailure(verdict)) << static_cast<int>(verdict);
                EXPECT_EQ(KindOfFailure(ErrorOfVerdict(verdict)), KindOfFailure(entry.error));
                break;
            case RenameOutcome::NotAttempted:
                ADD_FAILURE() << "a run that nothing stopped left an entry behind";
                break;
            }
        }
    } else {
        ASSERT_TRUE(plan.refusal.has_value());
        Notice notice = NoticeOf(*plan.refusal);
        if (*plan.refusal == NoticeKind::BadPattern) {
            // Every entry carries the reason, and the notice says it.
            EXPECT_EQ(plan.verdicts,
                      std::vector<Verdict>(before.ChosenList.size(), Verdict::BadPattern));
            notice.pattern = *before.FindPatternError;
        }
        EXPECT_EQ(desktop.notices(), std::vector<Notice>{notice});
    }

    const auto filesAfter = filesIn(work);
    // Nothing lost, nothing overwritten, nothing moved out of the folder or into its sub-folder.
    EXPECT_EQ(contentsOf(filesAfter), contentsOf(filesBefore));
    EXPECT_EQ(root.fileNames(), std::vector<std::u16string>{});
    EXPECT_EQ(filesIn(root.pathOf(FullPath(u"work", u"sub"))),
              (std::map<std::u16string, std::string>{{u"keep.txt", "kept"}}));

    if (!report.ran) {
        EXPECT_EQ(filesAfter, filesBefore);
        EXPECT_TRUE(desktop.questions().empty());
        return;
    }

    // Replay the report on a model of the folder; the disk must end up exactly so.
    FolderModel model(filesBefore);
    ASSERT_EQ(report.size(), before.ChosenList.size());
    const std::u16string folderAndSeparator = FullPath(before.FolderPath, u"");
    std::vector<FailedRename> failures;
    std::size_t failed = 0;
    std::vector<std::pair<std::u16string, std::string>> keptUnderOldName;
    std::set<std::u16string> movedOnLater; // sources renamed after a failure on the same name
    for (std::size_t i = 0; i < report.size(); ++i) {
        std::string shown;
        NativeBytesFromText(before.OldPathList[i] + u" -> " + PromisedName(before, i), shown);
        SCOPED_TRACE("entry " + std::to_string(i) + ": " + shown);
        const RenameEntry entry = report[i];
        const std::u16string promised = PromisedName(before, i);
        ASSERT_EQ(folderAndSeparator + std::u16string(entry.oldName), before.OldPathList[i]);
        ASSERT_EQ(entry.newName, promised);
        const std::u16string oldName(entry.oldName);
        const std::u16string* heldName = model.held(oldName);
        const std::u16string source = heldName ? *heldName : oldName;
        // The replace left nothing of the base: refused, whatever the disk would take.
        const bool baseLost = before.RenameMode == RenameMode::Replace &&
                              !before.BaseList[i].empty() &&
                              promised.size() == before.ExtensionList[i].size();
        const bool possible = heldName != nullptr && !IsUnsafeName(promised) &&
                              !model.taken(promised, source) && !baseLost;
        switch (entry.outcome) {
        case RenameOutcome::Renamed:
            ASSERT_TRUE(possible);
            ASSERT_NE(oldName, promised);
            model.move(source, promised);
            for (const auto& kept : keptUnderOldName) {
                if (kept.first == source)
                    movedOnLater.insert(source);
            }
            break;
        case RenameOutcome::Unchanged:
            EXPECT_EQ(oldName, promised);
            break;
        case RenameOutcome::Failed:
            EXPECT_TRUE(entry.error);
            if (entry.error == PatternTooComplexError()) {
                EXPECT_TRUE(before.FindIsPattern);
                EXPECT_EQ(oldName, promised); // it keeps its name
            }
            if (entry.error == std::errc::file_exists) {
                EXPECT_TRUE(model.taken(promised, source));
            }
            if (entry.error == std::errc::no_such_file_or_directory) {
                EXPECT_EQ(heldName, nullptr);
            }
#ifndef _WIN32
            // On POSIX everything else that fails is a name the disk cannot take.
            EXPECT_FALSE(possible && diskTakes(promised, medium.windowsNames) &&
                         oldName != promised && entry.error != PatternTooComplexError());
#endif
            if (heldName != nullptr)
                keptUnderOldName.emplace_back(source, model.content(source));
            if (++failed <= RunSummary::listedFailures)
                failures.push_back({oldName, promised, entry.error});
            break;
        case RenameOutcome::NotAttempted:
            FAIL() << "a run that nothing stopped left an entry behind";
        }
    }
    // Only the differences, so that a failure stays readable.
    std::map<std::u16string, std::string> onDiskOnly;
    std::map<std::u16string, std::string> inModelOnly;
    std::set_difference(filesAfter.begin(), filesAfter.end(), model.files().begin(),
                        model.files().end(), std::inserter(onDiskOnly, onDiskOnly.end()));
    std::set_difference(model.files().begin(), model.files().end(), filesAfter.begin(),
                        filesAfter.end(), std::inserter(inModelOnly, inModelOnly.end()));
    EXPECT_EQ(onDiskOnly, inModelOnly);
    for (const auto& [name, content] : keptUnderOldName) {
        if (movedOnLater.count(name) == 0) {
            ASSERT_EQ(filesAfter.count(name), 1u);
            EXPECT_EQ(filesAfter.at(name), content);
        }
    }

    EXPECT_EQ(desktop.questions(), std::vector<Question>{OpenFolderAfter(Summary(
                                       report.count(RenameOutcome::Renamed),
                                       report.count(RenameOutcome::Unchanged), failed, failures))});
    EXPECT_EQ(desktop.texts(FakeDesktop::Service::Launch).size(),
              desktop.fallbackAnswer == DialogAnswer::Ok ? 1u : 0u);

    // The refresh lists every visible file as it now is, with companions to match.
    EXPECT_TRUE(state.CandidateList.empty());
    std::vector<std::u16string> visible;
    for (const auto& [name, content] : filesAfter) {
        const auto attributes = fs.attributes(FullPath(before.FolderPath, name));
        if (attributes && !attributes->hidden)
            visible.push_back(name);
    }
    SortNames(visible);
    EXPECT_EQ(state.ChosenList, visible);
    ASSERT_NO_FATAL_FAILURE(ExpectParallel(state));
    for (std::size_t i = 0; i < state.ChosenList.size(); ++i)
        EXPECT_EQ(state.OldPathList[i], FullPath(before.FolderPath, state.ChosenList[i]));

    // Undone, the folder is as it was before the run, every name with its content.
    FakeDesktop undoDesktop;
    undoDesktop.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
    const RenameReport undo = UndoLastRun(state, fs, undoDesktop, report);
    EXPECT_EQ(undo.count(RenameOutcome::Renamed), report.count(RenameOutcome::Renamed));
    EXPECT_EQ(undo.count(RenameOutcome::Failed), 0u);
    EXPECT_EQ(filesIn(work), filesBefore);
    EXPECT_EQ(root.fileNames(), std::vector<std::u16string>{});
}

} // namespace

void CheckNothingLost(const Medium& medium, std::uint64_t casesByDefault, const Patterns* patterns)
{
    foldsCase = medium.foldsCase;
    std::uint64_t first = 1;
    std::uint64_t count = casesByDefault;
    if (const char* replay = std::getenv("QUORVANE_SEED")) {
        first = std::strtoull(replay, nullptr, 10);
        count = 1;
    }
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     ", replay with QUORVANE_SEED=" + std::to_string(seed));
        runCase(seed, medium, patterns);
        if (testing::Test::HasFailure())
            break;
    }
}

} // namespace quorvane
