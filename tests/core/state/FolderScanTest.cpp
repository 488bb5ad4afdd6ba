/*
 * Tests how a folder's files are read into the candidate list. ScanFolder lists the plain, visible
 * files of FolderPath and appends them in name order after whatever CandidateList holds. It
 * returns an error code that is empty when the folder was read. NameOrderLess compares upper-cased
 * code units first and exact ones second; SortNames and NameOrderOf must agree with it on any
 * starting order, and ListedOrder records the order the file system yielded names in. LoadFolder
 * empties the list before scanning and reports to a progress port that can stop it. Tests run on a
 * fake file system and on the native one in a temporary folder.
 */
#include "core/state/FolderScan.h"

#include "core/filesystem/NativeFileSystem.h"
#include "core/state/NameOrder.h"
#include "core/state/ProgressGate.h"
#include "support/FakeFileSystem.h"
#include "support/RecordingProgress.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace quorvane {
namespace {

TEST(FolderScan, ListsThePlainVisibleFilesOfARealFolderInNameOrder)
{
    TempFolder folder;
    // Upper-cased, "A.doc" precedes "a10" because '.' is below '1', "a10" precedes "a9" unit by
    // unit, and "_x" follows every letter.
    for (const char16_t* name : {u"b.txt", u"A.doc", u"_x", u"a10", u"a9", u"照片.jpg"})
        folder.write(name, "x");
    folder.makeFolder(u"sub");
    // A subfolder and a hidden file, both of which the scan leaves out.
    folder.write(u".hidden");
#ifndef _WIN32
    // A name holding a byte that is not text, written directly rather than through the helper. The
    // scan is expected to list it as the entry shown below.
    std::ofstream(folder.path() / "photo\xff.jpg") << "odd";
    // Of the links, only the one to a file is listed, under the link's own name. The folder link
    // and the broken link are not.
    std::filesystem::create_directory_symlink("sub", folder.pathOf(u"folder-link"));
    std::filesystem::create_symlink("b.txt", folder.pathOf(u"file-link"));
    std::filesystem::create_symlink("nowhere", folder.pathOf(u"broken-link"));
#endif

    NativeFileSystem fs;
    RenameState state;
    state.FolderPath = folder.text();
    // An empty error code means the folder was read.
    EXPECT_FALSE(ScanFolder(state, fs));

#ifndef _WIN32
    const EntryList expected{u"A.doc",           u"a10", u"a9",      u"b.txt", u"file-link",
                             u"photo\xdcff.jpg", u"_x",  u"照片.jpg"};
#else
    const EntryList expected{u"A.doc", u"a10", u"a9", u"b.txt", u"_x", u"照片.jpg"};
#endif
    EXPECT_EQ(state.CandidateList, expected);
}

// A pair that NameOrderLess must put in this order and not in the reverse.
struct OrderCase {
    std::u16string before;
    std::u16string after;
};

class NameOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(NameOrder, ComparesUpperCasedCodeUnitsThenExactOnes)
{
    EXPECT_TRUE(NameOrderLess(GetParam().before, GetParam().after));
    EXPECT_FALSE(NameOrderLess(GetParam().after, GetParam().before));
}

// Upper-casing decides first. Names equal after upper-casing, as "A.txt" and "a.txt", fall back to
// exact units, where 'A' is below 'a'. A name that is a prefix of another sorts first.
INSTANTIATE_TEST_SUITE_P(Pairs, NameOrder,
                         testing::Values(OrderCase{u"A.doc", u"a10"}, OrderCase{u"a10", u"a9"},
                                         OrderCase{u"a9", u"b.txt"}, OrderCase{u"b.txt", u"_x"},
                                         OrderCase{u"Z", u"_"},         // "_" sorts after letters
                                         OrderCase{u"A.txt", u"a.txt"}, // ties broken exactly
                                         OrderCase{u"a", u"a.txt"},
                                         OrderCase{u"f", u"é"},   // É is above F
                                         OrderCase{u"α", u"Β"},   // Greek upper-cases too
                                         OrderCase{u"Ё", u"я"})); // Cyrillic as well

// The sort compares keys of each name's first 16 bytes, a unit a byte below 0xFF and three bytes
// from there: differences before, at and after the sixteenth byte (a three-byte unit split by
// it too), names shorter and longer than that, and case-only differences, in each kind of set.
TEST(NameOrder, SortingAgreesWithTheComparisonWhereverNamesDiffer)
{
    // Names whose units stay within Latin-1, including the empty name and pairs that differ only
    // in case.
    const std::vector<std::u16string> latin{u"IMG_0001.jpg",
                                            u"img_0001.JPG",
                                            u"IMG_0001",
                                            u"IMG_000",
                                            u"IMG_00010.jpg",
                                            u"IMG_0002.jpg",
                                            u"ABCDEFGH",
                                            u"abcdefgh",
                                            u"ABCDEFGHI",
                                            u"abcdefghi",
                                            u"ABCDEFGH1",
                                            u"ABCDEFGHIJKLMNOP",
                                            u"abcdefghijklmnop",
                                            u"ABCDEFGHIJKLMNOPQ",
                                            u"abcdefghijklmnopq",
                                            u"ABCDEFGHIJKLMNOP1",
                                            u"ABCDEFGHIJKLMNO",
                                            u"a",
                                            u"A",
                                            u"",
                                            u"é",
                                            u"É",
                                            u"ß"};
    // Adds units beyond Latin-1: a surrogate pair, CJK names, and runs of one repeated letter that
    // differ only in a late unit.
    std::vector<std::u16string> wide = latin;
    for (const std::u16string_view name :
         {u"\uffff", u"😀.png", u"照片_000001.jpeg", u"Ÿ", u"ΣΣΣΣΣΣΣΣσ", u"ĀĀĀĀĀ", u"ĀĀĀĀĀa",
          u"ĀĀĀĀĀb", u"ĀĀĀĀĀĀ", u"ĀĀĀĀĀĂ", u"āāāāāā", u"ĀĀĀĀĀĀa", u"Āa", u"ǿz", u"þ", u"照", u"照a",
          u"a照"})
        wide.emplace_back(name);
    std::vector<std::u16string> upcasedBeyond = latin;
    upcasedBeyond.emplace_back(u"ÿ"); // Latin-1, but its upper case is not

    const std::vector<std::u16string>* const sets[] = {&latin, &wide, &upcasedBeyond};
    for (const std::vector<std::u16string>* names : sets) {
        // The names in each set all differ exactly, and the comparison breaks ties on exact units,
        // so the order is unique and an unstable std::sort can give the expected one.
        std::vector<std::u16string> expected = *names;
        std::sort(expected.begin(), expected.end(), NameOrderLess);
        // Each rotation, reversed, hands SortNames a different starting order, and each must come
        // out the same.
        for (std::size_t shift = 0; shift < names->size(); ++shift) {
            std::vector<std::u16string> sorted = *names;
            std::rotate(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(shift),
                        sorted.end());
            std::reverse(sorted.begin(), sorted.end());
            SortNames(sorted);
            EXPECT_EQ(sorted, expected) << names->size() << " names, rotated by " << shift;
        }
    }
}

// A large folder is sorted in two halves at once: the order, equal names in the order they
// stood, is still the comparison's.
TEST(NameOrder, ALargeFolderKeepsTheComparisonsOrder)
{
    // Two eight-unit alphabets: one stays within Latin-1 and one has a letter beyond it. With
    // lengths from 0 to 19, many names repeat, the empty one included.
    for (const std::u16string_view alphabet : {u"aAbB1._é", u"aAbB1._я"}) {
        // A fixed seed makes every run build the same names.
        std::mt19937 random(7);
        TextList names;
        for (std::size_t i = 0; i < 70000; ++i) {
            std::u16string name;
            const std::size_t length = random() % 20;
            for (std::size_t unit = 0; unit < length; ++unit)
                name += alphabet[random() % alphabet.size()];
            names.push_back(name);
        }
        // A stable sort of positions keeps equal names in the order they stood, and NameOrderOf
        // must return exactly that permutation.
        std::vector<std::uint32_t> expected(names.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(),
                         [&names](std::uint32_t a, std::uint32_t b) {
                             return NameOrderLess(names[a], names[b]);
                         });
        EXPECT_EQ(NameOrderOf(names), expected)
            << std::string(alphabet.begin(), alphabet.end() - 1);
    }
}

// A large folder is recorded on a thread of its own beside the copy into name order: the order
// of its listing is the same whether the list asking is the one scanned or an equal one.
TEST(FolderScan, RecordsTheOrderALargeFolderListedItsFilesIn)
{
    FakeFileSystem fs;
    std::vector<std::u16string> listed;
    std::mt19937 random(11);
    // A random number before the index keeps every name unique while making the listed order
    // differ from name order.
    for (std::size_t i = 0; i < 70000; ++i) {
        const std::string digits = std::to_string(random()) + "_" + std::to_string(i);
        listed.push_back(u"f" + std::u16string(digits.begin(), digits.end()) + u".jpg");
        fs.addFile(u"/d", listed.back());
    }
    RenameState state;
    state.FolderPath = u"/d";
    ScanFolder(state, fs);
    ASSERT_EQ(state.CandidateList.size(), listed.size());

    std::vector<std::u16string> expected;
    // ListedOrder.of gives positions into the list it is handed, in the order the file system
    // listed the names, so mapping them back must rebuild the names as added.
    for (const std::uint32_t position : state.ListedOrder.of(state.CandidateList))
        expected.emplace_back(state.CandidateList[position]);
    EXPECT_EQ(expected, listed) << "the list scanned";
    // A separate list of the same names: the positions must follow the names, not whether the list
    // is the one scanned.
    TextList equal;
    for (const std::u16string_view name : state.CandidateList)
        equal.push_back(name);
    std::vector<std::u16string> found;
    for (const std::uint32_t position : state.ListedOrder.of(equal))
        found.emplace_back(equal[position]);
    EXPECT_EQ(found, listed) << "an equal list";
}

TEST(FolderScan, AppendsAfterWhatTheCandidateListHoldsWithoutSortingIt)
{
    FakeFileSystem fs;
    fs.addFile(u"f", u"b.txt");
    fs.addFile(u"f", u"a.txt");
    RenameState state;
    state.FolderPath = u"f";
    state.CandidateList = {u"z", u"y"};
    // Each scan appends its own files in name order. The earlier entries stay unsorted, and
    // repeated names are not dropped.
    ScanFolder(state, fs);
    ScanFolder(state, fs);
    EXPECT_EQ(state.CandidateList, (EntryList{u"z", u"y", u"a.txt", u"b.txt", u"a.txt", u"b.txt"}));
}

// The fake holds a file under the empty folder, yet an empty FolderPath lists nothing and reports
// no error.
TEST(FolderScan, ListsNothingWithoutAFolderPathEvenWhereTheRootHasFiles)
{
    FakeFileSystem fs;
    fs.addFile(u"", u"in-root.txt");
    RenameState state;
    EXPECT_FALSE(ScanFolder(state, fs));
    EXPECT_TRUE(state.CandidateList.empty());
}

TEST(FolderScan, AFolderThatCannotBeReadListsNothing)
{
    FakeFileSystem fs;
    RenameState state;
    state.FolderPath = u"missing";
    // A folder the fake lacks reports no_such_file_or_directory.
    EXPECT_EQ(ScanFolder(state, fs), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(state.CandidateList.empty());

    NativeFileSystem native;
    TempFolder folder;
    state.FolderPath = FullPath(folder.text(), u"missing");
    // On the native file system a missing folder reports an error of some kind and lists nothing.
    EXPECT_TRUE(ScanFolder(state, native));
    EXPECT_TRUE(state.CandidateList.empty());
}

TEST(FolderScan, KeepsWhatWasReadBeforeAnEnumerationBrokeOff)
{
    FakeFileSystem fs;
    for (const char16_t* name : {u"c.txt", u"a.txt", u"b.txt", u"d.txt"})
        fs.addFile(u"f", name);
    // The fake fails after yielding its first two names, c.txt and a.txt, in the order they were
    // added.
    fs.breakEnumerationAfter(u"f", 2, std::make_error_code(std::errc::io_error));
    RenameState state;
    state.FolderPath = u"f";
    EXPECT_EQ(ScanFolder(state, fs), std::errc::io_error);
    // The two names read before the failure are kept, sorted, and the error is still returned.
    EXPECT_EQ(state.CandidateList, (EntryList{u"a.txt", u"c.txt"}));
}

TEST(FolderScan, PassesOverEntriesThatAreUnreadableHiddenOrNotFiles)
{
    FakeFileSystem fs;
    fs.addFile(u"f", u"good.txt");
    // An unreadable entry, a hidden file, a special entry and a folder are each passed over, and
    // none of them makes the scan report an error.
    fs.addEntry(u"f", {u"vanished.txt", EntryKind::Unreadable, false, {}});
    fs.addEntry(u"f", {u"secret.txt", EntryKind::File, true, {}});
    fs.addEntry(u"f", {u"pipe", EntryKind::Special, false, {}});
    fs.addFolder(FullPath(u"f", u"sub"));
    RenameState state;
    state.FolderPath = u"f";
    EXPECT_FALSE(ScanFolder(state, fs));
    EXPECT_EQ(state.CandidateList, EntryList{u"good.txt"});
}

TEST(LoadFolder, StartsAfreshButKeepsFolderTextsModeAndChosenColour)
{
    FakeFileSystem fs;
    fs.addFile(u"f", u"new.txt");
    RenameState state;
    state.FolderPath = u"f";
    state.CandidateList = {u"old"};
    state.ChosenList = {u"x1.txt"};
    state.OldPathList = PathList(u"f", {u"x.txt"});
    state.ExtensionList = {u".txt"};
    state.BaseList = {u"x"};
    state.CandidateSelection = 0;
    state.ChosenSelection = 0;
    state.RenameMode = RenameMode::Replace;
    state.NewNameText = u"n";
    state.NewSuffixText = u"s";
    state.FindText = u"f";
    state.ReplaceText = u"r";
    state.ChosenColour = PreviewColour;

    // Two loads leave a single new.txt, so LoadFolder empties CandidateList before scanning,
    // unlike ScanFolder.
    LoadFolder(state, fs);
    LoadFolder(state, fs);

    // The chosen list, its companions and both selections are cleared, and the candidate colour
    // goes back to Black. The folder, mode, texts and ChosenColour survive.
    EXPECT_EQ(state.CandidateList, EntryList{u"new.txt"});
    EXPECT_TRUE(state.ChosenList.empty());
    EXPECT_TRUE(state.OldPathList.empty());
    EXPECT_TRUE(state.ExtensionList.empty());
    EXPECT_TRUE(state.BaseList.empty());
    EXPECT_FALSE(state.CandidateSelection);
    EXPECT_FALSE(state.ChosenSelection);
    EXPECT_EQ(state.CandidateColour, Black);
    EXPECT_EQ(state.ChosenColour, PreviewColour);
    EXPECT_EQ(state.FolderPath, u"f");
    EXPECT_EQ(state.RenameMode, RenameMode::Replace);
    EXPECT_EQ(state.NewNameText, u"n");
    EXPECT_EQ(state.NewSuffixText, u"s");
    EXPECT_EQ(state.FindText, u"f");
    EXPECT_EQ(state.ReplaceText, u"r");
}

// A scan told to stop keeps exactly the names it had read by then, and tells no error; one that
// goes on reads everything, the port hearing the count of names read with no total.
TEST(FolderScanProgress, AStoppedScanKeepsWhatItRead)
{
    // The names run from f1000 to f1699, all the same length, so their name order is the order of
    // i.
    constexpr std::size_t files = 700;
    const auto nameOf = [](std::size_t i) {
        const std::string digits = std::to_string(1000 + i);
        return u"f" + std::u16string(digits.begin(), digits.end());
    };
    FakeFileSystem fake;
    TempFolder real;
    for (std::size_t i = 0; i < files; ++i) {
        fake.addFile(u"/f", nameOf(i));
        real.write(nameOf(i));
    }
    NativeFileSystem native;
    struct Case {
        const char* what;
        FileSystem& fs;
        std::u16string folder;
    };
    // The same checks run on the fake and on a real temporary folder.
    const Case cases[] = {{"fake", fake, u"/f"}, {"native", native, real.text()}};
    for (const Case& c : cases) {
        for (const bool stop : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (stop ? ", stopped" : ", read whole"));
            RecordingProgress progress;
            // With stopAt set to 1, the scan must stop at its first ask, which the single entry in
            // asked confirms below.
            if (stop)
                progress.stopAt = 1;
            RenameState state;
            state.FolderPath = c.folder;
            // LoadFolder reports no error even when it was stopped.
            EXPECT_FALSE(LoadFolder(state, c.fs, &progress));

            // One piece of work is begun, as FolderRead, with no total given, and it is ended
            // exactly once.
            ASSERT_EQ(progress.begun.size(), 1u);
            EXPECT_EQ(progress.begun[0].first, LongWork::FolderRead);
            EXPECT_EQ(progress.begun[0].second, std::nullopt);
            EXPECT_EQ(progress.ended, 1u);
            // When stopped, the count passed at the only ask is how many names must have been
            // kept.
            const std::size_t read = stop ? progress.asked.at(0) : files;
            if (stop) {
                EXPECT_EQ(progress.asked.size(), 1u);
                ASSERT_LT(read, files);
            }
            ASSERT_EQ(state.CandidateList.size(), read);
            // The fake yields its names in the order they were added.
            if (&c.fs == &fake) {
                // So a stopped fake scan keeps exactly the first read names, which are also in
                // name order.
                for (std::size_t i = 0; i < read; ++i)
                    EXPECT_EQ(state.CandidateList[i], nameOf(i));
            }
            // What was read is listed in name order, each name once.
            EntryList sorted = state.CandidateList;
            SortNames(sorted);
            EXPECT_EQ(state.CandidateList, sorted);
            // adjacent_find finding nothing in the sorted list shows that no name appears twice.
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
            if (!stop) {
                // Reading all 700 names must bring at least 700 / entriesBetweenAsks asks to the
                // port.
                EXPECT_GE(progress.asked.size(), files / ProgressGate::entriesBetweenAsks);
                EXPECT_EQ(state.CandidateList.front(), nameOf(0));
                EXPECT_EQ(state.CandidateList.back(), nameOf(files - 1));
            }
        }
    }
}

} // namespace
} // namespace quorvane
