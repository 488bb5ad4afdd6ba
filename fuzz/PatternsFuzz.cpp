// Any pattern, replacement and name: the engine compiles or tells why, and replaces or gives up
// within its limits, never reading or writing out of bounds; a name it gives up on is left as it
// was, and the same name always gives the same result. Names are any UTF-16, lone halves of
// pairs included, as disks hold them.
#include "core/renaming/NameRules.h"
#include "gui/pcre2/Pcre2Patterns.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool matchCase = (data[0] & 1) != 0;
    // Three texts of UTF-16 units, little-endian, parted by the unit 0xFFFF.
    std::u16string texts[3];
    std::size_t part = 0;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0xFFFF && part < 2)
            ++part;
        else
            texts[part].push_back(unit);
    }
    static const quorvane::Pcre2Patterns patterns;
    const quorvane::CompiledOrError compiled = patterns.compile(texts[0], texts[1], matchCase);
    if (const auto* error = std::get_if<quorvane::PatternError>(&compiled)) {
        const std::u16string& faulty =
            error->part == quorvane::PatternPart::Find ? texts[0] : texts[1];
        if (error->message.empty() || error->offset > faulty.size())
            std::abort();
        return 0;
    }
    const auto& pattern = std::get<std::shared_ptr<const quorvane::CompiledPattern>>(compiled);
    std::u16string first = u"kept";
    std::u16string second = u"kept";
    const bool replaced = pattern->replaceAll(texts[2], first);
    if (replaced != pattern->replaceAll(texts[2], second) || first != second)
        std::abort();
    if (!replaced && first != u"kept")
        std::abort();
    return 0;
}
