/*
 * Maps error codes to user-facing failure kinds, defines the program's own error category, and
 * stores a run's report compactly. Each entry keeps only its outcome and a one-byte error
 * category; the error values of failed entries sit in a separate vector ordered by position. Names
 * either come with each entry through add, or are shared once through shareNames, after which
 * addOutcome appends outcomes in list order. After pack no entry can be added, and each name list
 * it could narrow is read from its packed form.
 */
#include "core/renaming/RenameReport.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

namespace {

// The category of the single program error; message ignores the value, since only 1 is ever made.
class RenameCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "quorvane"; }
    std::string message(int) const override { return "the pattern is too complex for the name"; }
};

} // namespace

std::error_code PatternTooComplexError()
{
    // One static object, so the category comparisons in addOutcome and operator[] match it on
    // every call.
    static const RenameCategory category;
    return {1, category};
}

FailureKind KindOfFailure(std::error_code error)
{
    // Checked first because its category is neither generic nor system, so no errc entry below can
    // match it.
    if (error == PatternTooComplexError())
        return FailureKind::PatternTooComplex;
    struct Kind {
        std::errc code;
        FailureKind kind;
    };
    static constexpr Kind kinds[] = {
        {std::errc::file_exists, FailureKind::TargetExists},
        {std::errc::no_such_file_or_directory, FailureKind::Gone},
        {std::errc::invalid_argument, FailureKind::NameNotAllowed},
        {std::errc::illegal_byte_sequence, FailureKind::NameNotAllowed},
        {std::errc::permission_denied, FailureKind::AccessDenied},
        {std::errc::operation_not_permitted, FailureKind::AccessDenied},
        {std::errc::read_only_file_system, FailureKind::ReadOnly},
        {std::errc::filename_too_long, FailureKind::NameTooLong},
        {std::errc::cross_device_link, FailureKind::CrossDevice},
        {std::errc::io_error, FailureKind::ReadWriteError},
        {std::errc::no_space_on_device, FailureKind::DiskFull},
        {std::errc::device_or_resource_busy, FailureKind::InUse},
        {std::errc::too_many_links, FailureKind::TooManyLinks},
        {std::errc::too_many_symbolic_link_levels, FailureKind::TooManyLinks},
        {std::errc::not_a_directory, FailureKind::NotAFolder},
    };
    // Linear scan where the first match wins; several codes share a kind, and any code not listed
    // becomes Other.
    for (const Kind& kind : kinds) {
        if (error == kind.code)
            return kind.kind;
    }
    return FailureKind::Other;
}

void RenameReport::reserve(std::size_t entries, std::size_t nameUnits)
{
    m_entries.reserve(entries);
    // The name units are split evenly between the two lists, e.g. 64 units gives 32 to each.
    m_oldNames.reserve(entries, nameUnits / 2);
    m_newNames.reserve(entries, nameUnits / 2);
}

void RenameReport::add(RenameOutcome outcome, std::error_code error, std::u16string_view oldName,
                       std::u16string_view newName)
{
    if (m_packed)
        throw std::logic_error("a packed report takes no more entries");
    // After shareNames the name lists are longer than the entries, so a report with shared names
    // refuses add.
    if (m_oldNames.size() != m_entries.size() || m_newNames.size() != m_entries.size())
        throw std::logic_error("a report's shared names are not all reported");
    m_oldNames.push_back(oldName);
    m_newNames.push_back(newName);
    addOutcome(outcome, error);
}

void RenameReport::shareNames(const TextList& oldNames, const TextList& newNames)
{
    // Shared names must cover every entry from the start, so only an empty report takes them.
    if (!m_entries.empty() || oldNames.size() != newNames.size())
        throw std::logic_error("a report shares names for all its entries at once");
    m_oldNames = oldNames;
    m_newNames = newNames;
}

void RenameReport::addOutcome(RenameOutcome outcome, std::error_code error)
{
    // The entry's names must already be present at index size(); add pushes them just before
    // calling this.
    if (m_packed || m_entries.size() >= m_oldNames.size())
        throw std::logic_error("a report's entry has no names");
    Entry entry{outcome, Category::None};
    if (error) {
        // Only a tag is kept so operator[] can rebuild the code; any category other than system or
        // the program's is kept as Generic.
        entry.category = error.category() == std::system_category() ? Category::System
                         : error.category() == PatternTooComplexError().category()
                             ? Category::Program
                             : Category::Generic;
        // Entries are appended in order, so m_errors stays sorted by position, which operator[]
        // relies on for its binary search.
        m_errors.push_back({m_entries.size(), error.value()});
    }
    m_entries.push_back(entry);
}

RenameEntry RenameReport::operator[](std::size_t position) const
{
    const Entry& entry = m_entries.at(position);
    RenameEntry result;
    result.outcome = entry.outcome;
    if (entry.category != Category::None) {
        // Binary search by position; every entry with a category has a matching ErrorValue.
        const auto error = std::lower_bound(
            m_errors.begin(), m_errors.end(), position,
            [](const ErrorValue& held, std::size_t at) { return held.position < at; });
        const std::error_category& category =
            entry.category == Category::System    ? std::system_category()
            : entry.category == Category::Program ? PatternTooComplexError().category()
                                                  : std::generic_category();
        result.error = std::error_code(error->value, category);
    }
    if (m_packedOldNames.empty())
        result.oldName = m_oldNames[position];
    else
        result.oldName = m_packedOldNames[position];
    if (m_packedNewNames.empty())
        result.newName = m_newNames[position];
    else
        result.newName = m_packedNewNames[position];
    return result;
}

void RenameReport::pack()
{
    // Set even when neither list packs, so the report takes no more entries either way.
    m_packed = true;
    const auto packOne = [](TextList& names, NarrowTextList& packed) {
        // A list still shared would only be held twice.
        if (names.sharesBlocks() || !packed.empty() || !packed.pack(names))
            return;
        names.release();
    };
    packOne(m_oldNames, m_packedOldNames);
    packOne(m_newNames, m_packedNewNames);
}

std::size_t RenameReport::count(RenameOutcome outcome) const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [outcome](const Entry& entry) { return entry.outcome == outcome; }));
}

} // namespace quorvane
