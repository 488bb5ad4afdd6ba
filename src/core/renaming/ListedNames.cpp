/*
 * Decides on a worker thread whether the renames may follow the folder's listed order and, if so,
 * copies the entries' names into a ring of four stretches a few ahead of the reader.
 * OutcomesDependOnOrder looks first for two different entries whose names meet under the folder's
 * comparison. A clash, a stop or an empty order sets ListOrder and no stretch is made. Otherwise
 * the verdict turns Listed and work fills slot made % 4, while the reader takes stretches with
 * next and gives them back with done. m_made and m_taken, guarded by m_mutex, keep the worker at
 * most four stretches ahead.
 */
#include "core/renaming/ListedNames.h"

#include "core/renaming/RenameRun.h"
#include "core/state/NameOrder.h"

#include <algorithm>
#include <cstdint>

namespace quorvane {

// Each name is hashed once, in list order; the hashes are sorted in stretches small enough to
// stay in the processor's cache, and only names whose hashes meet are read again. A million
// entries take 16 MB and no string.
bool OutcomesDependOnOrder(const RenameState& state, const TextList& oldNames,
                           const TextList& newNames)
{
    const std::size_t count = newNames.size();
    // Keys run up to 2 * count - 1 and must fit a uint32_t; lists of unequal length are also
    // reported as order-dependent.
    if (oldNames.size() != count || count >= UINT32_MAX / 2)
        return true;
    const bool fold = state.Naming.comparesFolded();
    const FoldedNameHash hash{fold};
    const FoldedNameEqual same{fold};
    const auto hashOf = [&hash](std::u16string_view name) {
        const std::uint64_t full = hash(name);
        // Folds the high bits into the low ones and keeps the top 32 bits: the top 10 pick the
        // stretch, and the full value orders it.
        return static_cast<std::uint32_t>((full ^ (full >> 29)) >> 32);
    };
    // Key k names oldNames[k], or newNames[k - count].
    struct Hashed {
        std::uint32_t hash;
        std::uint32_t key;
    };
    PageVector<Hashed> names;
    names.reserve(2 * count);
    for (std::uint32_t i = 0; i < count; ++i)
        names.push_back({hashOf(oldNames[i]), i});
    for (std::uint32_t i = 0; i < count; ++i) {
        // A new name for which SettledWithoutCall holds gets no key, so it is never compared.
        if (!SettledWithoutCall(state, i, newNames[i]))
            names.push_back({hashOf(newNames[i]), static_cast<std::uint32_t>(count) + i});
    }

    // Into stretches by the hash's top bits, in place.
    constexpr unsigned stretchBits = 10;
    const auto stretchOf = [](const Hashed& name) {
        return name.hash >> (32 - stretchBits);
    };
    // ends first counts the names of each of the 1024 stretches and then becomes each stretch's
    // end; next holds each start, then its next free slot. Counts 3, 0, 2 give next 0, 3, 3 and
    // ends 3, 3, 5.
    std::vector<std::size_t> next(std::size_t{1} << stretchBits, 0);
    std::vector<std::size_t> ends(next.size(), 0);
    for (const Hashed& name : names)
        ++ends[stretchOf(name)];
    for (std::size_t b = 0, start = 0; b < ends.size(); ++b) {
        next[b] = start;
        start += ends[b];
        ends[b] = start;
    }
    for (std::size_t b = 0; b < ends.size(); ++b) {
        // Cycle placement: the name in hand is swapped into the next free slot of its own stretch,
        // and that slot is never visited again, until a name of stretch b comes back and fills b's
        // slot.
        while (next[b] < ends[b]) {
            Hashed name = names[next[b]];
            for (std::size_t to = stretchOf(name); to != b; to = stretchOf(name))
                std::swap(name, names[next[to]++]);
            names[next[b]++] = name;
        }
    }

    const auto nameOf = [&](std::uint32_t key) {
        return key < count ? oldNames[key] : newNames[key - count];
    };
    // Two names met: an entry's new name may be its own old name, in another case.
    const auto clash = [&](std::uint32_t a, std::uint32_t b) {
        // Both keys of one entry share k % count. With count 3, keys 1 and 4 are entry 1's old and
        // new names, so an entry renamed to its own name in another case is not a clash.
        return a % count != b % count && same(nameOf(a), nameOf(b));
    };
    const auto byHash = [](const Hashed& a, const Hashed& b) {
        return a.hash < b.hash;
    };
    for (std::size_t b = 0, start = 0; b < ends.size(); start = ends[b++]) {
        const auto first = names.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = names.begin() + static_cast<std::ptrdiff_t>(ends[b]);
        std::sort(first, last, byHash);
        for (auto run = first; run != last;) {
            auto runEnd = run + 1;
            // Only names with equal 32-bit hashes are compared, pair by pair, and their strings
            // are read only then.
            while (runEnd != last && runEnd->hash == run->hash)
                ++runEnd;
            for (auto x = run; x != runEnd; ++x) {
                for (auto y = x + 1; y != runEnd; ++y) {
                    if (clash(x->key, y->key))
                        return true;
                }
            }
            run = runEnd;
        }
    }
    return false;
}

void NameStretch::gather(const TextList& oldNames, const TextList& newNames,
                         const PageVector<std::uint32_t>& order, std::size_t first,
                         std::size_t last)
{
    m_names.clear();
    m_ends.clear();
    m_positions.clear();
    for (std::size_t i = first; i < last; ++i) {
        PrefetchAhead(oldNames, order, i);
        PrefetchAhead(newNames, order, i);
        m_names.append(oldNames[order[i]]);
        m_ends.push_back(static_cast<std::uint32_t>(m_names.size()));
        m_names.append(newNames[order[i]]);
        m_ends.push_back(static_cast<std::uint32_t>(m_names.size()));
        m_positions.push_back(order[i]);
    }
}

void NameStretch::reserve(std::size_t entries, std::size_t units)
{
    m_names.reserve(units);
    m_ends.reserve(2 * entries);
    m_positions.reserve(entries);
}

std::u16string_view NameStretch::oldName(std::size_t k) const
{
    // For "ab" to "xyz" and "c" to "d", m_names is "abxyzcd" and m_ends is {2, 5, 6, 7};
    // oldName(1) starts at 5, the end of entry 0's new name, and is 1 unit long.
    const std::size_t start = k == 0 ? 0 : m_ends[2 * k - 1];
    return std::u16string_view(m_names).substr(start, m_ends[2 * k] - start);
}

std::u16string_view NameStretch::newName(std::size_t k) const
{
    return std::u16string_view(m_names).substr(m_ends[2 * k], m_ends[2 * k + 1] - m_ends[2 * k]);
}

ListedNames::ListedNames(const RenameState& state, const TextList& oldNames,
                         const TextList& newNames)
    : m_state(state), m_oldNames(oldNames), m_newNames(newNames),
      m_stretchCount((newNames.size() + stretchEntries - 1) / stretchEntries)
{
    // Room for names of a typical length, so that the worker seldom asks for more.
    for (NameStretch& stretch : m_stretches)
        stretch.reserve(stretchEntries, stretchEntries * 2 * 32);
    // m_thread is declared last, so every other member is built before work can touch it.
    m_thread = std::thread([this] { work(); });
}

ListedNames::~ListedNames()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so the worker cannot miss it between testing its wait's predicate
        // and sleeping.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool ListedNames::stopping() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopping;
}

ListedNames::Verdict ListedNames::verdict() const
{
    return m_verdict.load(std::memory_order_acquire);
}

void ListedNames::decide(Verdict verdict)
{
    m_verdict.store(verdict, std::memory_order_release);
}

const NameStretch* ListedNames::next()
{
    std::unique_lock lock(m_mutex);
    // With no stretches at all this returns nullptr at once.
    if (m_taken == m_stretchCount)
        return nullptr;
    m_changed.wait(lock, [this] { return m_made > m_taken; });
    // The slot stays untouched until done, because the worker waits until fewer than `slots`
    // stretches are made and not given back.
    return &m_stretches[m_taken % slots];
}

void ListedNames::done()
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_taken;
    }
    m_changed.notify_all();
}

void ListedNames::work()
{
    // The check's table goes before the order is made: the two are never held at once.
    if (OutcomesDependOnOrder(m_state, m_oldNames, m_newNames) || stopping()) {
        decide(Verdict::ListOrder);
        return;
    }
    const PageVector<std::uint32_t> order = m_state.ListedOrder.of(m_oldNames);
    if (order.empty()) {
        decide(Verdict::ListOrder);
        return;
    }
    decide(Verdict::Listed);
    for (std::size_t made = 0; made < m_stretchCount; ++made) {
        {
            std::unique_lock lock(m_mutex);
            // When made - m_taken < slots, the slot made % 4 last held stretch made - 4, which has
            // been given back; the copy then runs outside the lock.
            m_changed.wait(lock, [&] { return m_stopping || made - m_taken < slots; });
            if (m_stopping)
                return;
        }
        const std::size_t first = made * stretchEntries;
        m_stretches[made % slots].gather(m_oldNames, m_newNames, order, first,
                                         std::min(order.size(), first + stretchEntries));
        {
            const std::lock_guard lock(m_mutex);
            // Published under the lock that next's wait reads, which also makes the copied names
            // visible to the reader.
            m_made = made + 1;
        }
        m_changed.notify_all();
    }
}

} // namespace quorvane
