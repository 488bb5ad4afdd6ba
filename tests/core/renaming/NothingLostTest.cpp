/*
 * Runs a thousand random rename cases in the temporary folder, with case folding and Windows name
 * rules only on Windows.
 */
#include "core/renaming/NothingLost.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(NothingLost, InRandomPlansOnRealFolders)
{
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    CheckNothingLost({std::filesystem::temp_directory_path(), windows, windows}, 1000);
}

} // namespace
} // namespace quorvane
