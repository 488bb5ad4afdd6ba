/*
 * Checks that a find pattern, compiled through one shared Pcre2Patterns, turns a chosen name into
 * its new name, reports faults in the find or replacement text with their position, and drives the
 * verdicts of plan and run. Each case first builds a RenameState with `replacing`, which compiles
 * the pattern once all switches are set. NewName and PlanRename then read that one state. Tables
 * of cases drive the name and fault tests. The verdict tests pair a FakeFileSystem with a
 * FakeDesktop to see what a run leaves on disk and what it tells, and a last test runs random
 * plans against the system's temp directory.
 */
#include "gui/pcre2/Pcre2Patterns.h"

#include "core/renaming/NameRules.h"
#include "core/renaming/NothingLost.h"
#include "core/renaming/RenamePlan.h"
#include "core/renaming/RenameRun.h"
#include "core/state/RenameState.h"
#include "support/FakeDesktop.h"
#include "support/FakeFileSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace quorvane {
namespace {

// One const object for every test: each `replacing` compiles with it, and its address goes to
// CheckNothingLost so that random plans can carry patterns too.
const Pcre2Patterns patterns;

// Sorted so that the comparisons hold whatever order the fake file system lists the entries of
// "/f" in.
std::vector<std::u16string> sortedNames(const FakeFileSystem& fs)
{
    std::vector<std::u16string> names = fs.names(u"/f");
    std::sort(names.begin(), names.end());
    return names;
}

// `names` chosen in a folder, replaced by `pattern` -> `replacement` under the switches.
RenameState replacing(std::vector<std::u16string> names, std::u16string pattern,
                      std::u16string replacement, bool matchCase = true, bool regex = true)
{
    RenameState state;
    state.FolderPath = u"/f";
    for (const std::u16string& name : names)
        state.ChosenList.push_back(name);
    RederiveCompanions(state);
    state.RenameMode = RenameMode::Replace;
    state.FindText = std::move(pattern);
    state.ReplaceText = std::move(replacement);
    state.FindIsPattern = regex;
    state.FindMatchesCase = matchCase;
    // Compiled last, after the pattern, the replacement and both switches are set. The faults
    // below show that replacement text is checked here too, so compiling earlier would read stale
    // settings.
    CompileFindPattern(state, patterns);
    return state;
}

// `label` becomes the test's name. `expected` is the whole new name, extension included, because
// the pattern only ever sees the base.
struct PatternCase {
    const char* label;
    std::u16string name;
    std::u16string pattern;
    std::u16string replacement;
    bool matchCase;
    bool regex;
    std::u16string expected;
};

class NewNames : public testing::TestWithParam<PatternCase> {};

TEST_P(NewNames, ReplaceEveryMatchInTheBase)
{
    const PatternCase& c = GetParam();
    const RenameState state = replacing({c.name}, c.pattern, c.replacement, c.matchCase, c.regex);
    ASSERT_FALSE(state.FindPatternError.has_value()) << c.label;
    // Index 0 is the first and only chosen entry, so this is that name as renamed.
    EXPECT_EQ(NewName(state, 0), c.expected) << c.label;
}

// "empty matches" shows how empty matches are placed: "x*" matches empty at the three positions of
// "ab" (before a, before b, at the end), giving "-a-b-". The two lone-surrogate cases show that
// names which are not valid text still match and come back unchanged outside the match.
INSTANTIATE_TEST_SUITE_P(
    Table, NewNames,
    testing::Values(
        PatternCase{"copy mark", u"报告 (2).docx", u"\\s*\\(\\d+\\)$", u"", true, true,
                    u"报告.docx"},
        PatternCase{"copy mark, no blank", u"photo(1).jpg", u"\\s*\\(\\d+\\)$", u"", true, true,
                    u"photo.jpg"},
        PatternCase{"groups swapped", u"12-trip.jpg", u"(\\d+)-(.*)", u"$2-$1", true, true,
                    u"trip-12.jpg"},
        PatternCase{"named groups", u"2024_海边.png", u"(?<year>\\d{4})_(?<rest>.*)",
                    u"${rest}_${year}", true, true, u"海边_2024.png"},
        PatternCase{"padding", u"第3集.mp4", u"第(\\d)集", u"第0$1集", true, true, u"第03集.mp4"},
        PatternCase{"lower case", u"IMG_0001.JPG", u"^IMG_(\\d+)", u"\\L${1}_img", true, true,
                    u"0001_img.JPG"},
        PatternCase{"all lower", u"ÉCOLE Photo.txt", u".+", u"\\L$0", true, true,
                    u"école photo.txt"},
        PatternCase{"upper until \\E", u"ab cd.txt", u"(\\w+) (\\w+)", u"\\U$1\\E $2", true, true,
                    u"AB cd.txt"},
        PatternCase{"first letters", u"photo day.txt", u"\\b(\\w)", u"\\u$1", true, true,
                    u"Photo Day.txt"},
        PatternCase{"$$ and an unknown group", u"a.txt", u"a", u"$$$9", true, true, u"$.txt"},
        PatternCase{"case kept", u"IMG_7.JPG", u"img_", u"", true, true, u"IMG_7.JPG"},
        PatternCase{"Aa off", u"IMG_7.JPG", u"img_(\\d)", u"p$1", false, true, u"p7.JPG"},
        PatternCase{"literal, Aa off", u"IMG_img.jpg", u"img", u"x", false, false, u"x_x.jpg"},
        PatternCase{"literal, Aa on", u"IMG_img.jpg", u"img", u"x", true, false, u"IMG_x.jpg"},
        PatternCase{"literal $1 is text", u"a.txt", u"a", u"$1", true, false, u"$1.txt"},
        PatternCase{"a Chinese character is one", u"照片.jpg", u"^.", u"", true, true, u"片.jpg"},
        PatternCase{"an emoji is one", u"😀a.png", u"^.", u"", true, true, u"a.png"},
        PatternCase{"extension kept", u"a.b.txt", u"\\.", u"-", true, true, u"a-b.txt"},
        PatternCase{"extension never matched", u"photo.jpg", u"jpg", u"png", true, true,
                    u"photo.jpg"},
        PatternCase{"empty matches", u"ab.txt", u"x*", u"-", true, true, u"-a-b-.txt"},
        PatternCase{"a name not UTF-8 on disk",
                    u"a\xdcff"
                    u"b.bin",
                    u"b", u"c", true, true,
                    u"a\xdcff"
                    u"c.bin"},
        PatternCase{"a lone half at the end", u"a\xd800.bin", u"(.*)", u"\\U$1", true, true,
                    u"A\xd800.bin"}),
    [](const testing::TestParamInfo<PatternCase>& info) {
        // gtest case names allow only letters, digits and underscores. For example, "copy mark, no
        // blank" becomes "copy_mark__no_blank".
        std::string label = info.param.label;
        for (char& c : label) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return label;
    });

// The offset counts characters, not UTF-16 units. "😀(a" fails at 3, where counting units would
// give 4.
struct FaultCase {
    std::u16string pattern;
    std::u16string replacement;
    PatternError error;
};

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, AreToldWithTheCharactersBeforeThem)
{
    const FaultCase& c = GetParam();
    const RenameState state = replacing({u"a.txt"}, c.pattern, c.replacement);
    ASSERT_TRUE(state.FindPatternError.has_value());
    EXPECT_EQ(*state.FindPatternError, c.error);
    // A failed compile leaves no pattern behind, so nothing can match with a half-built one.
    EXPECT_EQ(state.FindPattern, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Faults,
    testing::Values(
        FaultCase{u"(abc", u"", {PatternPart::Find, u"missing closing parenthesis", 4}},
        // An emoji is two units and one character.
        FaultCase{u"😀(a", u"", {PatternPart::Find, u"missing closing parenthesis", 3}},
        FaultCase{
            u"a",
            u"x${1",
            {PatternPart::Replacement, u"expected closing curly bracket in replacement string", 4}},
        FaultCase{u"a", u"x$", {PatternPart::Replacement, u"invalid replacement string", 2}}));

// A pattern that does not compile refuses the whole plan: every entry gets BadPattern, the run
// does nothing, and the desktop gets exactly one notice carrying the same error the state holds.
TEST(Verdicts, ABadPatternMarksEveryEntryAndTheRunRenamesNothing)
{
    FakeFileSystem fs;
    fs.addFolder(u"/f");
    fs.addFile(u"/f", u"a.txt");
    fs.addFile(u"/f", u"b.txt");
    RenameState state = replacing({u"a.txt", u"b.txt"}, u"(", u"");
    const RenamePlan plan = PlanRename(state);
    EXPECT_EQ(plan.refusal, NoticeKind::BadPattern);
    EXPECT_EQ(plan.verdicts, (std::vector<Verdict>{Verdict::BadPattern, Verdict::BadPattern}));
    FakeDesktop desktop;
    const RenameReport report = RunRename(state, fs, desktop);
    EXPECT_FALSE(report.ran);
    ASSERT_EQ(desktop.notices().size(), 1u);
    EXPECT_EQ(desktop.notices()[0].kind, NoticeKind::BadPattern);
    EXPECT_EQ(desktop.notices()[0].pattern, *state.FindPatternError);
    EXPECT_EQ(sortedNames(fs), (std::vector<std::u16string>{u"a.txt", u"b.txt"}));
}

TEST(Verdicts, AMatchLimitMakesAVerdictNotAHang)
{
    // Without the limits this backtracks 2^60 times on the first name.
    const std::u16string hostile = std::u16string(60, u'a') + u"!.txt";
    FakeFileSystem fs;
    fs.addFolder(u"/f");
    fs.addFile(u"/f", hostile);
    fs.addFile(u"/f", u"aaa.txt");
    RenameState state = replacing({hostile, u"aaa.txt"}, u"(a+)+$", u"b");
    const RenamePlan plan = PlanRename(state);
    // The limit fails only the entry that hits it. The hostile name gets TooComplex, while
    // "aaa.txt" still matches and is renamed to "b.txt".
    EXPECT_EQ(plan.verdicts, (std::vector<Verdict>{Verdict::TooComplex, Verdict::Renamed}));
    FakeDesktop desktop;
    const RenameReport report = RunRename(state, fs, desktop);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].outcome, RenameOutcome::Failed);
    // On disk the hostile name stays as it was, and the report carries the failure as
    // PatternTooComplex rather than as a general error.
    EXPECT_EQ(KindOfFailure(report[0].error), FailureKind::PatternTooComplex);
    EXPECT_EQ(report[1].newName, u"b.txt");
    EXPECT_EQ(sortedNames(fs), (std::vector<std::u16string>{hostile, u"b.txt"}));
}

TEST(Verdicts, AReplaceThatLeavesNoBaseIsRefusedInBothModes)
{
    // In regex mode ".*" empties both bases. As a literal, "报告" empties only "报告.docx" and leaves
    // " (2)" from the other, so that one is renamed.
    for (const bool regex : {true, false}) {
        const RenameState state =
            replacing({u"报告.docx", u"报告 (2).docx"}, regex ? u".*" : u"报告", u"", true, regex);
        EXPECT_EQ(PlanRename(state).verdicts,
                  (std::vector<Verdict>{Verdict::NotAllowed,
                                        regex ? Verdict::NotAllowed : Verdict::Renamed}))
            << regex;
    }
    // A slash in the replacement would move the file out of its folder.
    const RenameState slash = replacing({u"a-b.txt"}, u"-", u"/");
    EXPECT_EQ(PlanRename(slash).verdicts, std::vector<Verdict>{Verdict::NotAllowed});
}

TEST(Threads, ShareOneCompiledPattern)
{
    const RenameState state = replacing({u"IMG_0001.JPG"}, u"^IMG_(\\d+)", u"\\L${1}_img");
    std::vector<std::u16string> made(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < made.size(); ++t) {
        // Four threads call NewName 2000 times each on one const state and its one compiled
        // pattern. Every result must equal the single-thread answer, so a match must keep no
        // per-call data in the shared pattern that another thread could overwrite.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                made[t] = NewName(state, 0);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(made, std::vector<std::u16string>(4, u"0001_img.JPG"));
}

TEST(NothingLost, InRandomPlansWithPatterns)
{
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    // Runs 400 random plans in the system's temp directory, with the same flag passed twice: both
    // true when built for Windows and both false elsewhere.
    CheckNothingLost({std::filesystem::temp_directory_path(), windows, windows}, 400, &patterns);
}

} // namespace
} // namespace quorvane
