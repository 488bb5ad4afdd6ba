/*
 * Checks FindShots, which groups file names into shots. Names sharing the part before their last
 * dot share a shot number, numbered by first appearance. A name that is another whole name plus an
 * extension is recorded as that name's sidecar and joins its shot. The folded flag makes these
 * comparisons ignore case.
 */
#include "core/state/Shots.h"

#include "support/CompanionChecks.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

struct ShotsCase {
    const char* what;
    std::vector<std::u16string_view> names;
    bool folded;
    std::vector<std::uint32_t> shots;     // by first appearance
    std::vector<std::uint32_t> sidecarOf; // Shots::none where none
};

constexpr std::uint32_t no = Shots::none;

class FindShotsCases : public testing::TestWithParam<ShotsCase> {};

TEST_P(FindShotsCases, GroupTheFilesOfOneShot)
{
    const ShotsCase& test = GetParam();
    // The views are copied into a TextList, the type FindShots takes.
    TextList names;
    for (const std::u16string_view name : test.names)
        names.push_back(name);
    const Shots shots = FindShots(names, test.folded);
    EXPECT_EQ(shots.shotOf, test.shots) << test.what;
    EXPECT_EQ(shots.sidecarOf, test.sidecarOf) << test.what;
    // The count is one past the highest shot number, and 0 when there are no names.
    EXPECT_EQ(shots.count,
              test.shots.empty() ? 0 : *std::max_element(test.shots.begin(), test.shots.end()) + 1)
        << test.what;
}

// Order matters only for numbering: "IMG_4.JPG.xmp" comes first and takes shot 0 before its file,
// at index 2, is seen. "IMG_5.JPG.xmp" has no file and gets a shot of its own. Unfolded,
// "img_1.xmp" and "Img_1.jpg.xmp" match nothing, so each opens a new shot.
INSTANTIATE_TEST_SUITE_P(
    Names, FindShotsCases,
    testing::Values(
        ShotsCase{"a raw and its JPEG, a Live Photo and its edit, a stranger",
                  {u"DSC_1.NEF", u"IMG_2.HEIC", u"x.jpg", u"DSC_1.JPG", u"IMG_2.MOV", u"IMG_2.AAE"},
                  false,
                  {0, 1, 2, 0, 1, 1},
                  {no, no, no, no, no, no}},
        ShotsCase{"a sidecar named after a whole name joins that file's shot",
                  {u"IMG_4.JPG.xmp", u"IMG_4.NEF", u"IMG_4.JPG", u"IMG_5.JPG.xmp"},
                  false,
                  {0, 0, 0, 1},
                  {2, no, no, no}},
        ShotsCase{"a sidecar of a sidecar",
                  {u"a.JPG", u"a.JPG.xmp", u"a.JPG.xmp.bak"},
                  false,
                  {0, 0, 0},
                  {no, 0, 1}},
        ShotsCase{"cases differ: one shot where the folder folds them",
                  {u"IMG_1.JPG", u"img_1.xmp", u"IMG_1.JPG.XMP", u"Img_1.jpg.xmp"},
                  true,
                  {0, 0, 0, 0},
                  {no, no, 0, 0}},
        ShotsCase{"cases differ: two shots where it does not",
                  {u"IMG_1.JPG", u"img_1.xmp", u"IMG_1.JPG.XMP", u"Img_1.jpg.xmp"},
                  false,
                  {0, 1, 0, 2},
                  {no, no, 0, no}},
        ShotsCase{"a name without a dot is its own base, not its own sidecar",
                  {u"README", u"README.txt", u"NOTES"},
                  false,
                  {0, 0, 1},
                  {no, 0, no}},
        ShotsCase{
            "names with several dots share the base before the last one; empty bases share nothing",
            {u"a.b.txt", u"a.b.jpg", u"a.txt", u".profile", u".bashrc"},
            false,
            {0, 0, 1, 2, 3},
            {no, no, no, no, no}},
        ShotsCase{"no names", {}, false, {}, {}}));

} // namespace
} // namespace quorvane
