#pragma once

#include "core/state/PageVector.h"
#include "core/state/RenameState.h"
#include "core/text/TextList.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quorvane {

// Whether any entry's outcome could depend on when it is renamed: an old name met twice, or a
// new name that is another entry's old or new name, compared as the folder compares names.
bool OutcomesDependOnOrder(const RenameState& state, const TextList& oldNames,
                           const TextList& newNames);

// The names of some entries copied side by side, with the entries' places in the list. Out of
// list order each entry's names lie far from the last one's; copied together first, with
// prefetches, the waits for memory overlap instead of falling between two renames.
class NameStretch {
public:
    // Entries order[first, last).
    void gather(const TextList& oldNames, const TextList& newNames,
                const PageVector<std::uint32_t>& order, std::size_t first, std::size_t last);
    void reserve(std::size_t entries, std::size_t units);
    std::size_t size() const { return m_positions.size(); }
    std::uint32_t position(std::size_t k) const { return m_positions[k]; }
    std::u16string_view oldName(std::size_t k) const;
    std::u16string_view newName(std::size_t k) const;

private:
    // From the system, as the helper's own growth would be: no holes left among the lists.
    std::basic_string<char16_t, std::char_traits<char16_t>, PageAllocator<char16_t>> m_names;
    PageVector<std::uint32_t> m_ends; // two an entry: where its old name ends, its new name
    PageVector<std::uint32_t> m_positions;
};

// Works out, on a thread of its own and beside the renames, whether they may go in the order
// the folder listed its files; if so it copies the entries' names in that order, a few stretches
// ahead of the renames. The lists and the state must not change while it lives.
class ListedNames {
public:
    enum class Verdict { Pending, ListOrder, Listed };
    static constexpr std::size_t stretchEntries = 512;

    ListedNames(const RenameState& state, const TextList& oldNames, const TextList& newNames);
    ~ListedNames();
    ListedNames(const ListedNames&) = delete;
    ListedNames& operator=(const ListedNames&) = delete;

    Verdict verdict() const;
    // Once the verdict is Listed: the next stretch of entries, in the folder's order, waiting
    // for it; nullptr after the last. Each stretch is given back with `done` before the next.
    const NameStretch* next();
    void done();

private:
    void work();
    bool stopping() const;
    void decide(Verdict verdict);

    static constexpr std::size_t slots = 4;
    const RenameState& m_state;
    const TextList& m_oldNames;
    const TextList& m_newNames;
    const std::size_t m_stretchCount;
    NameStretch m_stretches[slots];
    mutable std::mutex m_mutex;
    // A flag of its own, not the thread's stop token: waits on a stop token hung with MinGW's
    // threads.
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::atomic<Verdict> m_verdict{Verdict::Pending};
    std::size_t m_made = 0;  // stretches copied
    std::size_t m_taken = 0; // stretches given back
    std::thread m_thread;    // last: it starts once the rest is ready
};

} // namespace quorvane
