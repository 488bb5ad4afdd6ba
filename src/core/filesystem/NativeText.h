#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// Names on POSIX disks are bytes. They are shown as UTF-16; every byte that is not part of
// valid UTF-8 becomes the lone surrogate U+DC80 + byte, so that any name survives the round
// trip and can still be renamed.
std::u16string TextFromNativeBytes(std::string_view bytes);
// The same into `text`, whose room is kept: for many names, one after the other.
void TextFromNativeBytes(std::string_view bytes, std::u16string& text);

// The way back. Fails (returns false) only for text that no name on disk can hold: a lone
// surrogate outside U+DC80..U+DCFF.
bool NativeBytesFromText(std::u16string_view text, std::string& bytes);

// How many bytes NativeBytesFromText makes of the text, without making them; nothing for a
// text that no name on disk can hold.
std::optional<std::size_t> NativeByteCount(std::u16string_view text);

#ifdef _WIN32
// Windows names are UTF-16 already; wchar_t and char16_t share their code units.
std::wstring WideFromText(std::u16string_view text);
std::u16string TextFromWide(std::wstring_view wide);
#endif

// UTF-8 text from the program (messages, build settings) as UTF-16; invalid bytes as above.
inline std::u16string TextFromUtf8(std::string_view utf8)
{
    return TextFromNativeBytes(utf8);
}

} // namespace quorvane
