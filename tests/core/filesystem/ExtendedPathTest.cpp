/*
 * Checks ExtendedLengthPath against a table of plain paths and their expected forms, with one test
 * instance per table row.
 */
#include "core/filesystem/ExtendedPath.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

struct PathCase {
    const char16_t* plain;
    const char16_t* extended;
};

class ExtendedPaths : public testing::TestWithParam<PathCase> {};

TEST_P(ExtendedPaths, AreTidiedAsTheSystemWouldTidyThePlainPath)
{
    EXPECT_EQ(ExtendedLengthPath(GetParam().plain), GetParam().extended);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedPaths,
    testing::Values(
        PathCase{u"C:\\photos\\a.jpg", u"\\\\?\\C:\\photos\\a.jpg"},
        PathCase{u"d:\\", u"\\\\?\\d:\\"}, PathCase{u"C:\\photos\\", u"\\\\?\\C:\\photos"},
        PathCase{u"C:/photos/2024 trip/a.jpg", u"\\\\?\\C:\\photos\\2024 trip\\a.jpg"},
        PathCase{u"C:\\photos\\\\\\a.jpg", u"\\\\?\\C:\\photos\\a.jpg"},
        PathCase{u"C:\\photos\\.\\trip\\..\\a.jpg", u"\\\\?\\C:\\photos\\a.jpg"},
        PathCase{u"C:\\..\\..\\a.jpg", u"\\\\?\\C:\\a.jpg"},
        PathCase{u"C:\\照片\\旅行.jpg", u"\\\\?\\C:\\照片\\旅行.jpg"},
        PathCase{u"\\\\nas\\photos\\2024\\a.jpg", u"\\\\?\\UNC\\nas\\photos\\2024\\a.jpg"},
        PathCase{u"//nas/photos/a.jpg", u"\\\\?\\UNC\\nas\\photos\\a.jpg"},
        PathCase{u"\\\\nas\\photos", u"\\\\?\\UNC\\nas\\photos\\"},
        PathCase{u"\\\\nas\\photos\\..\\..\\a.jpg", u"\\\\?\\UNC\\nas\\photos\\a.jpg"},
        PathCase{u"\\\\?\\C:\\photos\\..\\a.jpg", u"\\\\?\\C:\\photos\\..\\a.jpg"},
        PathCase{u"\\\\?\\UNC\\nas\\photos", u"\\\\?\\UNC\\nas\\photos"},
        PathCase{u"\\\\.\\COM1", u"\\\\.\\COM1"}, PathCase{u"photos\\a.jpg", u"photos\\a.jpg"},
        PathCase{u"C:photos", u"C:photos"}, PathCase{u"\\photos", u"\\photos"},
        PathCase{u"\\\\nas", u"\\\\nas"}, PathCase{u"", u""}));

} // namespace
} // namespace quorvane
