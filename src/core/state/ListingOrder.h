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
    // The folder's names, in any order: names[k] was listed listedAt[k]-th.
    void record(const TextList& names, const std::vector<std::uint32_t>& listedAt);
    void clear() { m_listing.reset(); }

    // The positions of `names` in the order the folder listed them, the names it did not list
    // after those, in their own order. Empty where that is their own order, or nothing was
    // recorded.
    PageVector<std::uint32_t> of(const TextList& names) const;

private:
    struct Listing {
        std::vector<std::uint32_t> hashes; // by place in the listing
        // The list recorded, known again while it lasts, and where each name it listed lies
        // in it: a list that still reads its blocks is most often that list unchanged (the
        // files all chosen, in name order), and its order is then at hand. A list changed in
        // place gets a wrong order, which costs time and no outcome.
        std::weak_ptr<const void> names;
        std::vector<std::uint32_t> positions; // by place in the listing
    };
    std::shared_ptr<const Listing> m_listing;
};

} // namespace quorvane
