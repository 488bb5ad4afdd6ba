/*
 * Checks the two-way conversion between a name's native bytes and UTF-16 text. Valid UTF-8 decodes
 * as usual, while each byte of an invalid or cut-off sequence becomes one code unit at 0xDC00 plus
 * that byte, and encoding gives back the exact original bytes. The parameterised cases cover
 * ordinary, escaped and very long names, a loop tries every byte string up to two bytes long, and
 * a last test checks text that has no byte form.
 */
#include "core/filesystem/NativeText.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// One round-trip case: the native bytes and the text they must decode to.
struct DecodeCase {
    std::string bytes;
    std::u16string text;
};

class NativeTextDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(NativeTextDecode, DecodesAndEncodesBackToTheSameBytes)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(TextFromNativeBytes(c.bytes), c.text);
    std::string back;
    // Encoding reports success as a bool and writes the bytes into its out parameter.
    ASSERT_TRUE(NativeBytesFromText(c.text, back));
    EXPECT_EQ(back, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NativeTextDecode,
    testing::Values(DecodeCase{"", u""}, DecodeCase{"a.txt", u"a.txt"},
                    DecodeCase{"\xe7\x85\xa7\xe7\x89\x87.jpg", u"照片.jpg"},
                    DecodeCase{"caf\xc3\xa9", u"café"},
                    DecodeCase{"\xf0\x9f\x98\x80", u"\U0001F600"},
                    // Bytes that are not valid UTF-8 become U+DC80 + byte.
                    DecodeCase{"a\xff.txt", u"a\xdcff.txt"}, DecodeCase{"\x80", u"\xdc80"},
                    DecodeCase{"\xc3", u"\xdcc3"},                     // cut-off sequence
                    DecodeCase{"\xc0\xaf", u"\xdcc0\xdcaf"},           // overlong "/"
                    DecodeCase{"\xed\xa0\x80", u"\xdced\xdca0\xdc80"}, // encoded surrogate
                    DecodeCase{"\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"}, // > U+10FFFF
                    DecodeCase{"\xe4\xb8x", u"\xdce4\xdcb8x"},
                    // Names about the longest a folder holds, and longer paths.
                    DecodeCase{std::string(256, 'a'), std::u16string(256, u'a')},
                    DecodeCase{std::string(257, 'a'), std::u16string(257, u'a')},
                    DecodeCase{std::string(255, 'a') + "\xe7\x85\xa7",
                               std::u16string(255, u'a') + u"照"},
                    DecodeCase{std::string(300, '\xff'), std::u16string(300, u'\xdcff')},
                    DecodeCase{std::string(200, 'a') + std::string(100, '\xf0'),
                               std::u16string(200, u'a') + std::u16string(100, u'\xdcf0')}));

TEST(NativeText, EveryByteStringOfLengthUpToTwoRoundTrips)
{
    std::string back;
    for (int a = 0; a < 256; ++a) {
        // b = -1 stands for the one-byte strings, so the loop covers 256 + 65536 strings.
        for (int b = -1; b < 256; ++b) {
            std::string bytes(1, static_cast<char>(a));
            if (b >= 0)
                bytes.push_back(static_cast<char>(b));
            ASSERT_TRUE(NativeBytesFromText(TextFromNativeBytes(bytes), back));
            ASSERT_EQ(back, bytes) << "bytes " << a << " " << b;
        }
    }
}

TEST(NativeText, RefusesTextThatNoNameCanHold)
{
    std::string bytes;
    EXPECT_FALSE(NativeBytesFromText(u"a\xd800", bytes)); // lone high surrogate
    EXPECT_FALSE(NativeBytesFromText(u"\xd800x", bytes)); // high surrogate, no low one
    // 0xDC20 would stand for the byte 0x20, which is ASCII and so never escaped; refusing it keeps
    // each byte string tied to a single text.
    EXPECT_FALSE(NativeBytesFromText(std::u16string(1, 0xdc20), bytes)); // not an escaped byte
    EXPECT_TRUE(NativeBytesFromText(u"\xdc80", bytes));
    EXPECT_EQ(bytes, "\x80");
}

} // namespace
} // namespace quorvane
