#include "core/filesystem/NativeText.h"

namespace quorvane {

namespace {

constexpr char16_t EscapeBase = 0xDC00; // an invalid byte b becomes EscapeBase + b (b >= 0x80)

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at the start of s, or 0 when its first byte is invalid.
std::size_t validSequenceLength(const unsigned char* s, std::size_t available)
{
    const unsigned char lead = s[0];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (available < length || s[1] < low || s[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(s[i]))
            return 0;
    }
    return length;
}

} // namespace

namespace {

// Decodes into `out`, which has room for one unit a byte (never more are needed); returns the
// end of what it wrote.
char16_t* decodeNative(const unsigned char* s, std::size_t size, char16_t* out)
{
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
            continue;
        }
        const std::size_t length = validSequenceLength(s + i, size - i);
        switch (length) {
        case 0:
            *out++ = static_cast<char16_t>(EscapeBase + lead);
            ++i;
            continue;
        case 2:
            *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (s[i + 1] & 0x3F));
            break;
        case 3:
            *out++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) |
                                           (s[i + 2] & 0x3F));
            break;
        default: {
            const char32_t cp = ((lead & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) |
                                ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            const char32_t v = cp - 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (v >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            break;
        }
        }
        i += length;
    }
    return out;
}

} // namespace

void TextFromNativeBytes(std::string_view bytes, std::u16string& text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    if (text.size() < bytes.size())
        text.resize(bytes.size());
    text.resize(static_cast<std::size_t>(decodeNative(s, bytes.size(), text.data()) - text.data()));
}

std::u16string TextFromNativeBytes(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    // A folder's names are short: decoded on the stack, each gets a block of its own length,
    // not of its byte count (three times too much for a CJK name), and no per-unit checks.
    constexpr std::size_t stackUnits = 256;
    if (bytes.size() <= stackUnits) {
        char16_t units[stackUnits];
        const char16_t* end = decodeNative(s, bytes.size(), units);
        return std::u16string(units, static_cast<std::size_t>(end - units));
    }
    std::u16string text(bytes.size(), u'\0');
    text.resize(static_cast<std::size_t>(decodeNative(s, bytes.size(), text.data()) - text.data()));
    return text;
}

namespace {

// The one rule for text to bytes: hands every byte to `put`, or fails for a unit that no name
// on disk can hold. Counting and converting both go through it.
template <typename Put> bool encodeNative(std::u16string_view text, Put&& put)
{
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            put(unit);
        } else if (unit < 0x800) {
            put(0xC0 | (unit >> 6));
            put(0x80 | (unit & 0x3F));
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= size || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            const char32_t cp =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (unit < EscapeBase + 0x80 || unit > EscapeBase + 0xFF)
                return false;
            put(unit - EscapeBase);
        } else {
            put(0xE0 | (unit >> 12));
            put(0x80 | ((unit >> 6) & 0x3F));
            put(0x80 | (unit & 0x3F));
        }
    }
    return true;
}

} // namespace

bool NativeBytesFromText(std::u16string_view text, std::string& bytes)
{
    // Three bytes a unit at most; written through a pointer, trimmed once at the end.
    bytes.resize(text.size() * 3);
    char* out = bytes.data();
    if (!encodeNative(text, [&out](char32_t value) { *out++ = static_cast<char>(value); })) {
        bytes.clear();
        return false;
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return true;
}

std::optional<std::size_t> NativeByteCount(std::u16string_view text)
{
    std::size_t count = 0;
    if (!encodeNative(text, [&count](char32_t) { ++count; }))
        return std::nullopt;
    return count;
}

#ifdef _WIN32
std::wstring WideFromText(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

std::u16string TextFromWide(std::wstring_view wide)
{
    return std::u16string(wide.begin(), wide.end());
}
#endif

} // namespace quorvane
