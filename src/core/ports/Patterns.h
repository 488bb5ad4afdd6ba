#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace quorvane {

// Which of the two texts of a replace by pattern the engine refused.
enum class PatternPart : std::uint8_t { Find, Replacement };

// Why a pattern or its replacement cannot be used: the engine's own message and how many
// characters (not code units) of the text came before the place where it stopped.
struct PatternError {
    PatternPart part = PatternPart::Find;
    std::u16string message;
    std::size_t offset = 0;
    friend bool operator==(const PatternError&, const PatternError&) = default;
};

// A find pattern compiled together with its replacement. It is read-only once made: several
// threads may replace with it at once.
class CompiledPattern {
public:
    virtual ~CompiledPattern() = default;

    // Appends `text` to `out` with every match replaced. False when the match limits were
    // reached first, and `out` is then as it was.
    virtual bool replaceAll(std::u16string_view text, std::u16string& out) const = 0;
};

using CompiledOrError = std::variant<std::shared_ptr<const CompiledPattern>, PatternError>;

// The regular expression engine, as the core asks it.
class Patterns {
public:
    virtual ~Patterns() = default;

    // `pattern` with `replacement`, matching case or ignoring it; or why either cannot be used.
    virtual CompiledOrError compile(std::u16string_view pattern, std::u16string_view replacement,
                                    bool matchCase) const = 0;
};

} // namespace quorvane
