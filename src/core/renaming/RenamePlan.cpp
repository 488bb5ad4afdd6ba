#include "core/renaming/RenamePlan.h"

#include "core/filesystem/RenameCheck.h"
#include "core/renaming/NameRules.h"
#include "core/renaming/RenameRun.h"
#include "core/state/NameOrder.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace quorvane {

namespace {

// Who holds a name of the folder during the simulated pass.
struct Holder {
    enum Kind : std::uint8_t { Folder, Chosen, Renamed } kind = Folder;
    std::size_t position = 0; // of the chosen entry that holds it, or that renamed a file to it
};

// An open-addressing table of the folder's names. Probes read a byte array of control bytes,
// each a few bits of a name's hash, small enough for the cache to keep; only a matching byte
// leads to the name's record. The names are views into the state or the plan's own storage,
// which outlive the table.
class NameTable {
public:
    struct Record {
        std::u16string_view name;
        std::size_t hash;
        Holder holder;
        std::size_t slot;
        bool held = true; // false once the name has been renamed away
    };

    explicit NameTable(std::size_t names)
        : m_control(std::bit_ceil(std::max<std::size_t>(16, names + names / 2)), empty),
          m_index(m_control.size()), m_mask(m_control.size() - 1)
    {
        m_records.reserve(names);
    }

    static std::size_t hash(std::u16string_view key)
    {
        return std::hash<std::u16string_view>{}(key);
    }

    // The slot of a name, or none.
    static constexpr std::size_t none = std::size_t(-1);
    std::size_t slotOf(std::u16string_view key, std::size_t keyHash) const
    {
        const std::uint8_t tag = tagOf(keyHash);
        for (std::size_t i = keyHash & m_mask;; i = (i + 1) & m_mask) {
            const std::uint8_t control = m_control[i];
            if (control == empty)
                return none;
            if (control == tag) {
                const Record& record = m_records[m_index[i]];
                if (record.hash == keyHash && record.name == key)
                    return i;
            }
        }
    }

    Record& recordAt(std::size_t slot) { return m_records[m_index[slot]]; }
    Record& record(std::size_t index) { return m_records[index]; }
    std::size_t recordIndexAt(std::size_t slot) const { return m_index[slot]; }

    // The name of a record is renamed away.
    void erase(std::size_t index)
    {
        Record& gone = m_records[index];
        gone.held = false;
        m_control[gone.slot] = erased;
    }

    // For a name known to be absent; returns its record's index.
    std::size_t insertNew(std::u16string_view key, std::size_t keyHash, Holder holder)
    {
        std::size_t i = keyHash & m_mask;
        while (m_control[i] != empty && m_control[i] != erased)
            i = (i + 1) & m_mask;
        m_control[i] = tagOf(keyHash);
        m_index[i] = static_cast<std::uint32_t>(m_records.size());
        m_records.push_back(Record{key, keyHash, holder, i});
        return m_records.size() - 1;
    }

    // Keeps the first holder of a name that is already there; returns the name's record.
    std::size_t insert(std::u16string_view key, std::size_t keyHash, Holder holder)
    {
        const std::size_t slot = slotOf(key, keyHash);
        return slot == none ? insertNew(key, keyHash, holder) : m_index[slot];
    }

private:
    static constexpr std::uint8_t empty = 0x80;
    static constexpr std::uint8_t erased = 0x81;

    // Seven bits of the hash that do not pick the slot.
    static std::uint8_t tagOf(std::size_t keyHash)
    {
        return static_cast<std::uint8_t>(keyHash >> (sizeof(std::size_t) * 8 - 7));
    }

    std::vector<std::uint8_t> m_control;
    std::vector<std::uint32_t> m_index;
    std::size_t m_mask;
    std::vector<Record> m_records;
};

// Names compare as the folder compares them: exactly where it keeps case, where a key is the
// name itself, and after simple upper-casing where it folds case (always on Windows).
class Keys {
public:
    Keys(std::size_t names, bool fold) : m_fold(fold)
    {
        if (m_fold)
            m_stored.reserve(names);
    }

    // A key that lasts as long as the plan.
    std::u16string_view stored(std::u16string_view name)
    {
        if (!m_fold)
            return name;
        m_stored.push_back(UpcasedName(name));
        return m_stored.back();
    }

    // A key for a look-up, valid until the next look-up in the same slot (0 or 1).
    std::u16string_view lookup(std::u16string_view name, int slot)
    {
        if (!m_fold)
            return name;
        m_lookups[slot] = UpcasedName(name);
        return m_lookups[slot];
    }

private:
    bool m_fold;
    std::vector<std::u16string> m_stored;
    std::u16string m_lookups[2];
};

} // namespace

std::size_t RenamePlan::count(Verdict verdict) const
{
    return static_cast<std::size_t>(std::count(verdicts.begin(), verdicts.end(), verdict));
}

bool IsFailure(Verdict verdict)
{
    return verdict != Verdict::Renamed && verdict != Verdict::Unchanged;
}

std::error_code ErrorOfVerdict(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Renamed:
    case Verdict::Unchanged:
        return {};
    case Verdict::NotAllowed:
    case Verdict::BadPattern:
        return std::make_error_code(std::errc::invalid_argument);
    case Verdict::TooComplex:
        return PatternTooComplexError();
    case Verdict::TooLong:
        return std::make_error_code(std::errc::filename_too_long);
    case Verdict::TargetExists:
    case Verdict::TakenByLater:
    case Verdict::TakenByEarlier:
        return std::make_error_code(std::errc::file_exists);
    case Verdict::Gone:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return {};
}

RenamePlan PlanRename(const RenameState& state)
{
    return *PlanRename(state, std::stop_token());
}

std::optional<RenamePlan> PlanRename(const RenameState& state, std::stop_token stop)
{
    RenamePlan plan;
    if ((plan.refusal = RunRefusal(state))) {
        // Each entry carries the reason, so that the list shows it where the names are read.
        if (*plan.refusal == NoticeKind::BadPattern)
            plan.verdicts.assign(state.ChosenList.size(), Verdict::BadPattern);
        return plan;
    }
    // Asked now and then, not for every entry.
    const auto stopped = [&stop](std::size_t i) {
        return (i & 1023) == 0 && stop.stop_requested();
    };
    const std::size_t count = state.ChosenList.size();
    const std::u16string_view folder = state.FolderPath;
    const std::size_t folderNames =
        state.CandidateList.size() + state.UnlistedNames.size() + state.OldPathList.size();

    // Every new name first: whether a later entry moves away from its name decides a verdict.
    std::vector<FaultyName> faults;
    const TextList& newNames = NewNames(state, plan.newNames, stop, &faults);
    auto nextFault = faults.begin();
    if (stop.stop_requested())
        return std::nullopt;

    Keys keys(folderNames + count, state.Naming.comparesFolded());
    NameTable table(folderNames + count);
    const auto insert = [&](std::u16string_view name, Holder holder) {
        const std::u16string_view key = keys.stored(name);
        return table.insert(key, NameTable::hash(key), holder);
    };
    for (std::size_t i = 0; i < state.CandidateList.size(); ++i) {
        if (stopped(i))
            return std::nullopt;
        insert(state.CandidateList[i], Holder{Holder::Folder, 0});
    }
    for (const std::u16string_view name : state.UnlistedNames)
        insert(name, Holder{Holder::Folder, 0});
    // Each chosen file's name in the folder; where the old paths were derived in another
    // folder, its whole path, kept here since the list holds that folder once.
    const PathList& oldPaths = state.OldPathList;
    const bool oldInFolder = oldPaths.liesIn(folder);
    std::vector<std::u16string> oldElsewhere;
    if (!oldInFolder) {
        oldElsewhere.reserve(oldPaths.size());
        for (std::size_t i = 0; i < oldPaths.size(); ++i)
            oldElsewhere.push_back(oldPaths[i]);
    }
    const auto oldNameAt = [&](std::size_t i) {
        return oldInFolder ? oldPaths.name(i) : std::u16string_view(oldElsewhere[i]);
    };
    const auto oldPathLength = [&](std::size_t i) {
        return oldInFolder ? folder.size() + 1 + oldPaths.name(i).size() : oldElsewhere[i].size();
    };

    // Each chosen file's record, so that the pass finds its old name without a look-up.
    const std::size_t withOldPath = std::min(count, oldPaths.size());
    std::vector<std::uint32_t> oldRecords(withOldPath);
    for (std::size_t i = 0; i < withOldPath; ++i) {
        if (stopped(i))
            return std::nullopt;
        oldRecords[i] = static_cast<std::uint32_t>(insert(oldNameAt(i), Holder{Holder::Chosen, i}));
    }

    plan.verdicts.resize(count, Verdict::Renamed);
    for (std::size_t i = 0; i < count; ++i) {
        if (stopped(i))
            return std::nullopt;
        Verdict& verdict = plan.verdicts[i];
        const std::u16string_view newName = newNames[i];
        if (nextFault != faults.end() && nextFault->position == i) {
            // The file keeps its name.
            verdict = (nextFault++)->fault == NameFault::OverLimit ? Verdict::TooComplex
                                                                   : Verdict::NotAllowed;
            continue;
        }
        if (const std::optional<Settled> settled = SettledWithoutCall(state, i, newName)) {
            if (settled->outcome == RenameOutcome::Unchanged)
                verdict = Verdict::Unchanged;
            else if (settled->error == std::errc::no_such_file_or_directory)
                verdict = Verdict::Gone;
            else
                verdict = Verdict::NotAllowed;
            continue;
        }
        if (const std::error_code refused = CheckRenameIn(folder, oldPathLength(i), newName)) {
            verdict =
                refused == std::errc::filename_too_long ? Verdict::TooLong : Verdict::NotAllowed;
            continue;
        }
        std::size_t oldRecord = oldRecords[i];
        if (!table.record(oldRecord).held) {
            // Renamed away earlier in the pass; another file may have been renamed onto it.
            const std::u16string_view oldKey = keys.lookup(oldNameAt(i), 0);
            const std::size_t slot = table.slotOf(oldKey, NameTable::hash(oldKey));
            if (slot == NameTable::none) {
                verdict = Verdict::Gone;
                continue;
            }
            oldRecord = table.recordIndexAt(slot);
        }
        const std::u16string_view newKey = keys.lookup(newName, 1);
        const std::size_t newHash = NameTable::hash(newKey);
        if (newKey != table.record(oldRecord).name) {
            if (const std::size_t newSlot = table.slotOf(newKey, newHash);
                newSlot != NameTable::none) {
                const Holder* holder = &table.recordAt(newSlot).holder;
                if (holder->kind == Holder::Renamed)
                    verdict = Verdict::TakenByEarlier;
                else if (holder->kind == Holder::Chosen && holder->position > i &&
                         !(oldInFolder &&
                           oldNameAt(holder->position) == newNames[holder->position]))
                    verdict = Verdict::TakenByLater;
                else
                    verdict = Verdict::TargetExists;
                continue;
            }
        }
        table.erase(oldRecord);
        table.insertNew(keys.stored(newName), newHash, Holder{Holder::Renamed, i});
    }
    return plan;
}

} // namespace quorvane
