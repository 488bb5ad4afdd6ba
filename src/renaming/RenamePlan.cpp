/*
 * Decides, before any file is touched, what each chosen entry's rename will come to, by simulating
 * the pass in list order over a table of every name in the folder. PlanRename builds all new names
 * first, then fills a NameTable with the names of CandidateList and UnlistedNames and the chosen
 * entries' old names. It then walks the entries: checks that settle without a call, CheckRename on
 * the path, whether the old name is still there, and whether another holder has the new one. A
 * rename that passes moves its name in the table, so each later entry sees the folder as the
 * earlier renames will have left it.
 */
#include "renaming/RenamePlan.h"

#include "filesystem/PathSeparator.h"
#include "filesystem/RenameCheck.h"
#include "renaming/NameRules.h"
#include "renaming/RenameRun.h"

#ifdef _WIN32
#include "state/NameOrder.h"
#endif

#include <algorithm>
#include <bit>
#include <functional>

namespace quorvane {

namespace {

// Who holds a name of the folder during the simulated pass.
struct Holder {
    // Folder marks a name from the listing, Chosen a chosen entry's old name, and Renamed a new
    // name an earlier entry will take.
    enum Kind : std::uint8_t { Folder, Chosen, Renamed } kind = Folder;
    std::size_t position = 0; // of the chosen entry that holds it, or that renamed a file to it
};

// An open-addressing table of the folder's names. The views point into the state or into the
// plan's own storage, which outlive it; an erased slot stays a tombstone.
class NameTable {
public:
    // At least twice the names, rounded up to a power of two so a mask replaces the modulo: 100
    // names give 256 slots. Each insert fills at most one Empty slot, and PlanRename inserts no
    // more names than it sized the table for, so at least half the slots stay Empty and every
    // probe ends.
    explicit NameTable(std::size_t names)
        : m_slots(std::bit_ceil(std::max<std::size_t>(16, names * 2))), m_mask(m_slots.size() - 1)
    {
    }

    Holder* find(std::u16string_view key)
    {
        for (std::size_t i = hash(key) & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            // Linear probing: an Empty slot ends the search, while an Erased one is stepped over,
            // since the key may lie past it.
            if (slot.state == Slot::Empty)
                return nullptr;
            if (slot.state == Slot::Used && slot.key == key)
                return &slot.holder;
        }
    }

    // Keeps the first holder of a name that is already there.
    void insert(std::u16string_view key, Holder holder)
    {
        Slot* free = nullptr;
        for (std::size_t i = hash(key) & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.state == Slot::Used && slot.key == key)
                return;
            // The first tombstone or empty slot is remembered for reuse, but the scan goes on to
            // an Empty slot, so a key lying past a tombstone is never entered twice.
            if (slot.state != Slot::Used && free == nullptr)
                free = &slot;
            if (slot.state == Slot::Empty)
                break;
        }
        *free = Slot{key, holder, Slot::Used};
    }

    void erase(std::u16string_view key)
    {
        for (std::size_t i = hash(key) & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.state == Slot::Empty)
                return;
            if (slot.state == Slot::Used && slot.key == key) {
                // Marked Erased, not Empty, so probes for keys inserted past it still reach them.
                slot.state = Slot::Erased;
                return;
            }
        }
    }

private:
    struct Slot {
        std::u16string_view key;
        Holder holder;
        enum : std::uint8_t { Empty, Used, Erased } state = Empty;
    };

    static std::size_t hash(std::u16string_view key)
    {
        return std::hash<std::u16string_view>{}(key);
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask;
};

// Names compare as the platform's file system compares them: exactly on POSIX, where a key is
// the name itself, and after simple upper-casing on Windows (NTFS).
class Keys {
public:
#ifdef _WIN32
    explicit Keys(std::size_t names)
    {
        // Reserved for every name the plan stores, so push_back never reallocates; a reallocation
        // would move the strings and could leave the views already handed out pointing at freed
        // buffers.
        m_stored.reserve(names);
    }

    // A key that lasts as long as the plan.
    std::u16string_view stored(std::u16string_view name)
    {
        m_stored.push_back(upcased(name));
        return m_stored.back();
    }

    // A key for a look-up, valid until the next look-up in the same slot (0 or 1).
    std::u16string_view lookup(std::u16string_view name, int slot)
    {
        // Two slots, so the old name's key and the new name's key stay valid together while they
        // are compared.
        m_lookups[slot] = upcased(name);
        return m_lookups[slot];
    }

private:
    static std::u16string upcased(std::u16string_view name)
    {
        std::u16string key(name);
        for (char16_t& unit : key)
            unit = SimpleUpcase(unit);
        return key;
    }

    std::vector<std::u16string> m_stored;
    std::u16string m_lookups[2];
#else
    explicit Keys(std::size_t) {}
    std::u16string_view stored(std::u16string_view name)
    {
        // On POSIX a key is the name itself, viewing the state's or the plan's strings directly.
        return name;
    }
    std::u16string_view lookup(std::u16string_view name, int)
    {
        return name;
    }
#endif
};

std::u16string_view oldNameOf(std::u16string_view oldPath, std::u16string_view folder)
{
    // Strips the folder and one separator: folder "/a" and path "/a/b.jpg" give "b.jpg".
    if (oldPath.size() > folder.size() && oldPath.starts_with(folder) &&
        oldPath[folder.size()] == PathSeparator)
        return oldPath.substr(folder.size() + 1);
    return oldPath; // not in the folder: no name of it matches
}

} // namespace

std::size_t RenamePlan::count(Verdict verdict) const
{
    return static_cast<std::size_t>(std::count(verdicts.begin(), verdicts.end(), verdict));
}

bool IsFailure(Verdict verdict)
{
    // Unchanged is no failure: the entry simply needs no rename.
    return verdict != Verdict::Renamed && verdict != Verdict::Unchanged;
}

std::error_code ErrorOfVerdict(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Renamed:
    case Verdict::Unchanged:
        return {};
    case Verdict::NotAllowed:
        return std::make_error_code(std::errc::invalid_argument);
    case Verdict::TooLong:
        return std::make_error_code(std::errc::filename_too_long);
    case Verdict::TargetExists:
    case Verdict::TakenByLater:
    case Verdict::TakenByEarlier:
        // Three verdicts share one error, so their reasons start alike; ReasonOfVerdict adds which
        // holder took the name.
        return std::make_error_code(std::errc::file_exists);
    case Verdict::Gone:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return {};
}

std::u16string ReasonOfVerdict(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Renamed:
        return {};
    case Verdict::Unchanged:
        return u"名称未改变";
    case Verdict::TakenByLater:
        return FailureReason(ErrorOfVerdict(verdict)) + u"（该文件在列表中靠后，尚未改名）";
    case Verdict::TakenByEarlier:
        return FailureReason(ErrorOfVerdict(verdict)) + u"（与列表中靠前的文件新名相同）";
    default:
        return FailureReason(ErrorOfVerdict(verdict));
    }
}

RenamePlan PlanRename(const RenameState& state)
{
    RenamePlan plan;
    // A refused state gives a plan holding the notice and no verdicts.
    if (const char16_t* notice = RefusalNotice(state)) {
        plan.refusal = notice;
        return plan;
    }
    const std::size_t count = state.ChosenList.size();
    const std::u16string_view folder = state.FolderPath;
    // The table is sized for every name it may hold: the listing, the unlisted names and the old
    // paths, plus one new name per entry.
    const std::size_t folderNames =
        state.CandidateList.size() + state.UnlistedNames.size() + state.OldPathList.size();

    // Every new name first: whether a later entry moves away from its name decides a verdict.
    std::vector<std::u16string> built;
    std::vector<std::u16string_view> newNames(count);
    // In Prefix mode each view is kept as NewNameIn returns it; in the others it is copied into
    // built, reserved to count so emplace_back never reallocates and the views taken earlier stay
    // valid.
    if (state.RenameMode != RenameMode::Prefix)
        built.reserve(count);
    std::u16string buffer;
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string_view name = NewNameIn(state, i, buffer);
        if (state.RenameMode == RenameMode::Prefix) {
            newNames[i] = name;
        } else {
            built.emplace_back(name);
            newNames[i] = built.back();
        }
    }

    Keys keys(folderNames + count);
    NameTable table(folderNames + count);
    // Listing names go in first, so a chosen entry's old name already among them keeps its Folder
    // holder.
    for (const std::u16string& name : state.CandidateList)
        table.insert(keys.stored(name), Holder{Holder::Folder, 0});
    for (const std::u16string& name : state.UnlistedNames)
        table.insert(keys.stored(name), Holder{Holder::Folder, 0});
    // Only entries that have an old path have an old name to enter.
    const std::size_t withOldPath = std::min(count, state.OldPathList.size());
    for (std::size_t i = 0; i < withOldPath; ++i)
        table.insert(keys.stored(oldNameOf(state.OldPathList[i], folder)),
                     Holder{Holder::Chosen, i});

    // Each entry reads Renamed unless a check below says otherwise.
    plan.verdicts.resize(count, Verdict::Renamed);
    std::u16string newPath;
    for (std::size_t i = 0; i < count; ++i) {
        Verdict& verdict = plan.verdicts[i];
        const std::u16string_view newName = newNames[i];
        if (const std::optional<Settled> settled = SettledWithoutCall(state, i, newName)) {
            // A result known without a file-system call maps straight to a verdict; any error
            // other than invalid_argument reads as Gone.
            if (settled->outcome == RenameOutcome::Unchanged)
                verdict = Verdict::Unchanged;
            else if (settled->error == std::errc::invalid_argument)
                verdict = Verdict::NotAllowed;
            else
                verdict = Verdict::Gone;
            continue;
        }
        const std::u16string_view oldPath = state.OldPathList[i];
        // The new path is rebuilt in one buffer reused across the entries.
        newPath.assign(folder);
        newPath.push_back(PathSeparator);
        newPath.append(newName);
        if (const std::error_code refused = CheckRename(oldPath, newPath)) {
            // Of CheckRename's refusals only filename_too_long has a verdict of its own; every
            // other reads as NotAllowed.
            verdict =
                refused == std::errc::filename_too_long ? Verdict::TooLong : Verdict::NotAllowed;
            continue;
        }
        const std::u16string_view oldName = oldNameOf(oldPath, folder);
        const std::u16string_view oldKey = keys.lookup(oldName, 0);
        // The old name is missing when it was never in the folder or an earlier entry has already
        // moved it away: of two entries with the same old path, the second reads Gone.
        if (table.find(oldKey) == nullptr) {
            verdict = Verdict::Gone;
            continue;
        }
        const std::u16string_view newKey = keys.lookup(newName, 1);
        // Equal keys, as on Windows for a change of case only (a.txt to A.TXT), leave nothing to
        // collide with but the file itself.
        if (newKey != oldKey) {
            if (const Holder* holder = table.find(newKey)) {
                // An earlier entry's new name gives TakenByEarlier. A later entry's old name that
                // will move away gives TakenByLater: with A to B then B to C, the first entry
                // finds B held by the second, which moves to C. Any other holder (the listing, an
                // earlier entry that failed and kept its name, a later one that stays) gives
                // TargetExists.
                if (holder->kind == Holder::Renamed)
                    verdict = Verdict::TakenByEarlier;
                else if (holder->kind == Holder::Chosen && holder->position > i &&
                         !IsSamePath(state.OldPathList[holder->position], folder,
                                     newNames[holder->position]))
                    verdict = Verdict::TakenByLater;
                else
                    verdict = Verdict::TargetExists;
                continue;
            }
        }
        // Only a rename that passes moves its name: the old one frees for later entries, and the
        // new one is taken under this position.
        table.erase(oldKey);
        table.insert(keys.stored(newName), Holder{Holder::Renamed, i});
    }
    return plan;
}

} // namespace quorvane
