#pragma once

#include "core/state/PageVector.h"
#include "core/text/TextList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

// The order in which the folder listed its files when it was last read, kept as a hash of each
// name: 4 bytes a file, shared by the state's copies. It is only a hint for the order of the
// renames, where that order changes no outcome, so two names with one hash cost nothing worse
// than one of them renamed later.
class ListingOrder {
public:
    // The folder's names as it listed them, and their order by name: listed[byName[k]] is the
    // k-th name in name order. It only reads them, and may be called on another thread.
    void record(const TextList& listed, const std::vector<std::uint32_t>& byName);
    // The recorded names in name order, as a list that later lists may still share.
    void recognise(const TextList& sorted) { m_sorted = sorted.blocksSeen(); }
    void clear()
    {
        m_listing.reset();
        m_sorted.reset();
    }

    // The positions of `names` in the order the folder listed them, the names it did not list
    // after those, in their own order. Empty where that is their own order, or nothing was
    // recorded.
    PageVector<std::uint32_t> of(const TextList& names) const;

private:
    struct Listing {
        PageVector<std::uint32_t> hashes; // by place in the listing
        // Where each name listed lies in name order, when each lies once: a list that still
        // reads the blocks of the list recognised is most often that list unchanged (the files
        // all chosen, in name order), and its order is then at hand. A list changed in place
        // gets a wrong order, which costs time and no outcome.
        PageVector<std::uint32_t> byNamePlace; // by place in the listing
    };
    std::shared_ptr<const Listing> m_listing;
    std::weak_ptr<const void> m_sorted;
};

} // namespace quorvane
