#include "gui/pcre2/Pcre2Patterns.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <pcre2.h>

namespace quorvane {

namespace {

static_assert(sizeof(PCRE2_UCHAR) == sizeof(char16_t));

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct ContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
using Code = std::unique_ptr<pcre2_code, CodeFree>;
using MatchContext = std::unique_ptr<pcre2_match_context, ContextFree>;

PCRE2_SPTR unitsOf(std::u16string_view text)
{
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

// $1, ${name}, $$ and the case escapes \U \L \u \l \E; a group the pattern lacks, or one that
// took no part in the match, gives nothing rather than an error on some names only.
constexpr std::uint32_t substituteOptions =
    PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_EXTENDED | PCRE2_SUBSTITUTE_UNKNOWN_UNSET |
    PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;

std::u16string messageOf(int error)
{
    PCRE2_UCHAR text[256];
    const int length = pcre2_get_error_message(error, text, std::size(text));
    if (length < 0)
        return u"PCRE2 error";
    return std::u16string(reinterpret_cast<const char16_t*>(text),
                          static_cast<std::size_t>(length));
}

// Characters, not code units: a pair of surrogates is one.
std::size_t charactersBefore(std::u16string_view text, std::size_t units)
{
    units = std::min(units, text.size());
    std::size_t characters = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const bool trail =
            (text[i] & 0xFC00) == 0xDC00 && i > 0 && (text[i - 1] & 0xFC00) == 0xD800;
        if (!trail)
            ++characters;
    }
    return characters;
}

constexpr std::uint32_t compileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;

// Matches the empty text: the replacement is read once against it, so that a replacement that
// cannot be read is told before any name, whichever names match.
const pcre2_code* emptyPattern()
{
    static const Code code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        return Code(pcre2_compile(unitsOf(u""), 0, compileOptions, &error, &offset, nullptr));
    }();
    return code.get();
}

std::optional<PatternError> replacementError(std::u16string_view replacement)
{
    PCRE2_UCHAR out[1];
    PCRE2_SIZE length = std::size(out);
    const int result =
        pcre2_substitute(emptyPattern(), unitsOf(u""), 0, 0, substituteOptions, nullptr, nullptr,
                         unitsOf(replacement), replacement.size(), out, &length);
    if (result >= 0 || result == PCRE2_ERROR_NOMEMORY)
        return std::nullopt;
    // On a fault in the replacement the length tells where it was found.
    return PatternError{PatternPart::Replacement, messageOf(result),
                        charactersBefore(replacement, length)};
}

class Pcre2Pattern final : public CompiledPattern {
public:
    Pcre2Pattern(Code code, MatchContext context, std::u16string replacement)
        : m_code(std::move(code)), m_context(std::move(context)),
          m_replacement(std::move(replacement))
    {
    }

    bool replaceAll(std::u16string_view text, std::u16string& out) const override
    {
        // Each call matches with blocks of its own (PCRE2 makes them when given none); the
        // compiled pattern and the context are only read, so threads may share them. A lone
        // first half of a pair at the end, which a case escape reads one unit past, is matched
        // in a copy that ends in a zero.
        std::u16string copy;
        std::u16string_view subject = text;
        if (!text.empty() && (text.back() & 0xFC00) == 0xD800) {
            copy.assign(text);
            subject = copy;
        }
        const std::size_t start = out.size();
        PCRE2_SIZE room = text.size() + m_replacement.size() + 16;
        for (int attempt = 0; attempt < 2; ++attempt) {
            out.resize(start + room);
            PCRE2_SIZE length = room;
            const int result = pcre2_substitute(
                m_code.get(), unitsOf(subject), subject.size(), 0, substituteOptions, nullptr,
                m_context.get(), unitsOf(m_replacement), m_replacement.size(),
                reinterpret_cast<PCRE2_UCHAR*>(out.data() + start), &length);
            if (result >= 0) {
                out.resize(start + length);
                return true;
            }
            if (result != PCRE2_ERROR_NOMEMORY || length <= room)
                break;
            room = length; // what it needs, told by PCRE2_SUBSTITUTE_OVERFLOW_LENGTH
        }
        out.resize(start);
        return false;
    }

private:
    Code m_code;
    MatchContext m_context;
    std::u16string m_replacement;
};

} // namespace

CompiledOrError Pcre2Patterns::compile(std::u16string_view pattern, std::u16string_view replacement,
                                       bool matchCase) const
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    Code code(pcre2_compile(unitsOf(pattern), pattern.size(),
                            compileOptions | (matchCase ? 0 : PCRE2_CASELESS), &error, &offset,
                            nullptr));
    if (!code)
        return PatternError{PatternPart::Find, messageOf(error), charactersBefore(pattern, offset)};
    if (std::optional<PatternError> fault = replacementError(replacement))
        return *std::move(fault);
    // Without a JIT (a platform it does not know) the interpreter matches, under the same limits.
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    MatchContext context(pcre2_match_context_create(nullptr));
    if (!context)
        return PatternError{PatternPart::Find, messageOf(PCRE2_ERROR_NOMEMORY), 0};
    pcre2_set_match_limit(context.get(), matchLimit);
    pcre2_set_depth_limit(context.get(), depthLimit);
    pcre2_set_heap_limit(context.get(), heapLimitKib);
    return std::make_shared<const Pcre2Pattern>(std::move(code), std::move(context),
                                                std::u16string(replacement));
}

} // namespace quorvane
