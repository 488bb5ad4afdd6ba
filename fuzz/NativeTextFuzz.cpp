// Any name on a POSIX disk survives the trip to UTF-16 and back, byte for byte; and text
// without escaped bytes survives the trip the other way.
#include "core/filesystem/NativeText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// True when the text holds a U+DC80..U+DCFF unit that is not the second half of a pair: an
// escaped byte, which may merge with its neighbours into one character on the way back.
bool holdsEscapedByte(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (unit >= 0xDC80 && unit <= 0xDCFF)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = quorvane::TextFromNativeBytes(bytes);
    std::string back;
    if (!quorvane::NativeBytesFromText(text, back) || back != bytes)
        std::abort();

    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    if (quorvane::NativeBytesFromText(units, back) && !holdsEscapedByte(units) &&
        quorvane::TextFromNativeBytes(back) != units)
        std::abort();
    return 0;
}
