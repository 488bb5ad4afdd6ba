#include "core/state/NameOrder.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

struct UpcasePair {
    char16_t unit;
    char16_t upper;
};

// Written with the table by tools/upcase_table.py from the rule itself, not from the runs, so
// that a run with a wrong end, stride or offset shows here.
constexpr UpcasePair upcaseSample[] = {
#include "core/state/UpcaseSample.inc"
};

TEST(UpcaseTable, MapsEveryUnitOfTheGeneratorsSampleToItsUpperCase)
{
    for (const UpcasePair& pair : upcaseSample) {
        EXPECT_EQ(static_cast<unsigned>(SimpleUpcase(pair.unit)), static_cast<unsigned>(pair.upper))
            << "unit U+" << std::hex << static_cast<unsigned>(pair.unit);
    }
}

TEST(UpcaseTable, SampleReachesBothEndsOfThePlane)
{
    // Guards the sample itself: an empty or truncated include would pass the test above.
    ASSERT_GT(std::size(upcaseSample), 500u);
    EXPECT_EQ(upcaseSample[0].unit, u'\u0000');
    EXPECT_EQ(upcaseSample[std::size(upcaseSample) - 1].unit, u'\xFFFF');
}

TEST(UpcaseTable, UpperCaseIsAlreadyUpper)
{
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const char16_t upper = SimpleUpcase(static_cast<char16_t>(unit));
        EXPECT_EQ(static_cast<unsigned>(SimpleUpcase(upper)), static_cast<unsigned>(upper))
            << "unit U+" << std::hex << unit;
    }
}

} // namespace
} // namespace quorvane
