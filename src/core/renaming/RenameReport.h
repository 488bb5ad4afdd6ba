#pragma once

#include "core/state/IndexIterator.h"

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
    Other, // told by the system's own number
};
FailureKind KindOfFailure(std::error_code error);

// NotAttempted: the work was stopped before it reached the entry.
enum class RenameOutcome : std::uint8_t { Renamed, Unchanged, Failed, NotAttempted };

// One entry of a report, as read from it: the names point into the report.
struct RenameEntry {
    RenameOutcome outcome = RenameOutcome::Unchanged;
    std::error_code error; // why it failed
    std::u16string_view oldName;
    std::u16string_view newName;
};

// What a run did, entry by entry in list order. The folder is held once and the entries' names
// one after the other in one text, so that a report of 100,000 files stays small; the undo
// works from it.
class RenameReport {
public:
    bool ran = false; // false when a notice stopped the run before any rename
    std::u16string folder;
    std::error_code launchError;

    void reserve(std::size_t entries, std::size_t nameUnits);
    void add(RenameOutcome outcome, std::error_code error, std::u16string_view oldName,
             std::u16string_view newName);

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    RenameEntry operator[](std::size_t position) const;
    std::size_t count(RenameOutcome outcome) const;

    using Iterator = IndexIterator<RenameReport, RenameEntry>;

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

private:
    // An error as its value and the category it came from, in a few bytes.
    enum class Category : std::uint8_t { None, Generic, System };

    struct Entry {
        std::size_t at; // where its old name starts in m_names; the new name follows
        std::uint32_t oldLength;
        std::uint32_t newLength;
        std::int32_t errorValue;
        RenameOutcome outcome;
        Category category;
    };

    std::vector<Entry> m_entries;
    std::u16string m_names;
};

} // namespace quorvane
