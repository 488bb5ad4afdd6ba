#pragma once

#include "core/text/IndexIterator.h"
#include "core/text/NarrowTextList.h"
#include "core/text/TextList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quorvane {

// Why a rename failed, as the user is told: errors that mean the same to the user are one kind.
enum class FailureKind : std::uint8_t {
    TargetExists,
    Gone,
    NameNotAllowed,
    AccessDenied,
    ReadOnly,
    NameTooLong,
    CrossDevice,
    ReadWriteError,
    DiskFull,
    InUse,
    TooManyLinks,
    NotAFolder,
    PatternTooComplex,
    Other, // told by the system's own number
};
FailureKind KindOfFailure(std::error_code error);

// The program's own failure, which no system reports: the find pattern reached its match limits
// on the name.
std::error_code PatternTooComplexError();

// NotAttempted: the work was stopped before it reached the entry.
enum class RenameOutcome : std::uint8_t { Renamed, Unchanged, Failed, NotAttempted };

// One entry of a report, as read from it.
struct RenameEntry {
    RenameOutcome outcome = RenameOutcome::Unchanged;
    std::error_code error; // why it failed
    std::u16string oldName;
    std::u16string newName;
};

// What a run did, entry by entry in list order. The folder is held once and the old and the new
// names in a list each, so that a report of 100,000 files stays small; where the run's names
// are lists of the state already, the report shares them rather than copying, and once it
// alone holds them it may pack them a byte a unit. The undo works from it.
class RenameReport {
public:
    bool ran = false; // false when a notice stopped the run before any rename
    std::u16string folder;
    std::error_code launchError;

    void reserve(std::size_t entries, std::size_t nameUnits);
    void add(RenameOutcome outcome, std::error_code error, std::u16string_view oldName,
             std::u16string_view newName);
    // For an empty report: entry i will have the names oldNames[i] and newNames[i], the lists
    // shared, not copied; each addOutcome then adds the next entry.
    void shareNames(const TextList& oldNames, const TextList& newNames);
    void addOutcome(RenameOutcome outcome, std::error_code error);
    // For a finished report: each list of names that it alone holds and whose every unit fits
    // in a byte is kept a byte a unit. No entry can be added after.
    void pack();

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    RenameEntry operator[](std::size_t position) const;
    RenameOutcome outcome(std::size_t position) const { return m_entries.at(position).outcome; }
    std::size_t count(RenameOutcome outcome) const;

    using Iterator = IndexIterator<RenameReport, RenameEntry>;

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

private:
    // An error as its value and the category it came from, in a few bytes.
    enum class Category : std::uint8_t { None, Generic, System, Program };

    // Entry i's names are m_oldNames[i] and m_newNames[i]; an entry with an error has its
    // value in m_errors, by position: two bytes an entry where most have none.
    struct Entry {
        RenameOutcome outcome;
        Category category;
    };
    struct ErrorValue {
        std::size_t position;
        std::int32_t value;
    };

    std::vector<Entry> m_entries;
    std::vector<ErrorValue> m_errors;
    TextList m_oldNames;
    TextList m_newNames;
    // Where packed, the names are these instead.
    NarrowTextList m_packedOldNames;
    NarrowTextList m_packedNewNames;
    bool m_packed = false;
};

} // namespace quorvane
