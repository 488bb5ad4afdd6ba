/*
 * Remembers the order in which a folder listed its names and returns a permutation that puts a
 * list of names back into that order. record stores a 32-bit hash for each listed place and, when
 * the sort order is a true permutation, maps each listed place to its sorted position. of uses
 * that map directly when given the sorted names themselves. Otherwise it matches names to listed
 * places by hash alone. An empty result means the names are already in listing order, or there is
 * no order to give.
 */
#include "core/state/ListingOrder.h"

#include <bit>
#include <functional>
#include <limits>
#include <string_view>

namespace quorvane {

namespace {

std::uint32_t hashOf(std::u16string_view name)
{
    const std::size_t hash = std::hash<std::u16string_view>{}(name);
    // Folds the upper half of the hash into the lower, so the result fits the 32-bit tables.
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Marks an empty place in the tables. This is also why of refuses a list of this many names or
// more.
constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

} // namespace

void ListingOrder::record(const TextList& listed, const std::vector<std::uint32_t>& byName)
{
    auto listing = std::make_shared<Listing>();
    const std::size_t count = listed.size();
    listing->hashes.resize(count);
    for (std::size_t place = 0; place < count; ++place)
        listing->hashes[place] = hashOf(listed[place]);
    listing->byNamePlace.assign(count, none);
    bool eachOnce = byName.size() == count;
    for (std::size_t k = 0; k < byName.size() && eachOnce; ++k) {
        // byName[k] is the listed place sorted to position k. A place out of range or seen twice
        // means byName is not a permutation.
        eachOnce = byName[k] < count && listing->byNamePlace[byName[k]] == none;
        if (eachOnce)
            listing->byNamePlace[byName[k]] = static_cast<std::uint32_t>(k);
    }
    // Without a full permutation the map is emptied, and of falls back to matching hashes.
    if (!eachOnce)
        PageVector<std::uint32_t>().swap(listing->byNamePlace);
    m_listing = std::move(listing);
}

PageVector<std::uint32_t> ListingOrder::of(const TextList& names) const
{
    if (!m_listing || names.size() < 2 || names.size() >= none || m_listing->hashes.size() >= none)
        return {};
    // The sorted copy itself, with a matching count, can take its positions straight from the map.
    if (names.size() == m_listing->byNamePlace.size() && names.readsBlocks(m_sorted)) {
        const PageVector<std::uint32_t>& positions = m_listing->byNamePlace;
        bool ownOrder = true;
        for (std::size_t listed = 0; listed < positions.size() && ownOrder; ++listed)
            ownOrder = positions[listed] == listed;
        if (ownOrder)
            return {};
        return PageVector<std::uint32_t>(positions.begin(), positions.end());
    }
    const PageVector<std::uint32_t>& hashes = m_listing->hashes;
    // Open addressing, each slot a place in the listing plus one, half the slots left empty.
    const std::size_t mask = std::bit_ceil(hashes.size() * 2 + 1) - 1;
    PageVector<std::uint32_t> slots(mask + 1, 0);
    const auto slotOf = [&](std::uint32_t hash) {
        std::size_t slot = hash & mask;
        // Linear probing stops at an empty slot or at one that holds the same hash. Two names with
        // equal hashes therefore share a slot, and only the first listed one is kept.
        while (slots[slot] != 0 && hashes[slots[slot] - 1] != hash)
            slot = (slot + 1) & mask;
        return slot;
    };
    for (std::uint32_t listed = 0; listed < hashes.size(); ++listed) {
        const std::size_t slot = slotOf(hashes[listed]);
        if (slots[slot] == 0)
            slots[slot] = listed + 1;
    }

    PageVector<std::uint32_t> atListed(hashes.size(), none);
    std::vector<std::uint32_t> unlisted;
    for (std::uint32_t position = 0; position < names.size(); ++position) {
        const std::uint32_t found = slots[slotOf(hashOf(names[position]))];
        // A name whose hash is not found, or whose listed place is already claimed, goes to the
        // end in its own order.
        if (found != 0 && atListed[found - 1] == none)
            atListed[found - 1] = position;
        else
            unlisted.push_back(position);
    }
    // Freed before the order is built, so the two tables are never held at the same time.
    PageVector<std::uint32_t>().swap(slots);

    PageVector<std::uint32_t> order;
    order.reserve(names.size());
    bool ownOrder = true;
    // For example, if the listing was [b, a] and the names are [a, b], then atListed is [1, 0] and
    // the order is [1, 0].
    for (const std::uint32_t position : atListed) {
        if (position == none)
            continue;
        ownOrder = ownOrder && position == order.size();
        order.push_back(position);
    }
    for (const std::uint32_t position : unlisted) {
        ownOrder = ownOrder && position == order.size();
        order.push_back(position);
    }
    if (ownOrder)
        return {};
    return order;
}

} // namespace quorvane
