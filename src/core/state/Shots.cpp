/*
 * Sorts a folder's names into shots with a union-find over name positions. Names sharing a base
 * are joined as they are indexed. Then each name whose base is another name's whole name is joined
 * to that name and marked as its sidecar. Each group's root is its lowest position, so numbering
 * the roots in a last pass gives shots in the order they first appear.
 */
#include "core/state/Shots.h"

#include "core/state/NameOrder.h"
#include "core/state/RenameState.h"

#include <numeric>
#include <unordered_map>

namespace quorvane {

namespace {

using NameIndex =
    std::unordered_map<std::u16string_view, std::uint32_t, FoldedNameHash, FoldedNameEqual>;

class Groups {
public:
    explicit Groups(std::size_t count) : m_parent(count)
    {
        std::iota(m_parent.begin(), m_parent.end(), std::uint32_t{0});
    }
    std::uint32_t root(std::uint32_t at)
    {
        while (m_parent[at] != at) {
            // Path halving: each entry visited is pointed at its grandparent, so later lookups
            // walk shorter chains.
            m_parent[at] = m_parent[m_parent[at]];
            at = m_parent[at];
        }
        return at;
    }
    void join(std::uint32_t a, std::uint32_t b)
    {
        a = root(a);
        b = root(b);
        // The earlier name leads, so that a shot's leader is its first name.
        if (a < b)
            m_parent[b] = a;
        else if (b < a)
            m_parent[a] = b;
    }

private:
    std::vector<std::uint32_t> m_parent;
};

} // namespace

Shots FindShots(const TextList& names, bool comparesFolded)
{
    const auto count = static_cast<std::uint32_t>(names.size());
    Shots shots;
    shots.shotOf.assign(count, Shots::none);
    shots.sidecarOf.assign(count, Shots::none);
    const FoldedNameHash hash{comparesFolded};
    const FoldedNameEqual equal{comparesFolded};
    NameIndex byBase(count, hash, equal);
    NameIndex byName(count, hash, equal);
    Groups groups(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Where names repeat (as folded comparison can make them), the first position is the one
        // kept.
        byName.try_emplace(names[i], i);
        // Names that are all extension (.profile, .gitignore) have nothing in common.
        const std::u16string_view base = BaseOf(names[i]);
        if (base.empty())
            continue;
        // The first name with a given base stays that base's index entry, and every later one
        // joins its group.
        const auto [first, added] = byBase.try_emplace(base, i);
        if (!added)
            groups.join(i, first->second);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::u16string_view name = names[i];
        const std::u16string_view base = BaseOf(name);
        // A name without a dot is its own base, not a sidecar of itself.
        if (base.size() == name.size())
            continue;
        if (const auto named = byName.find(base); named != byName.end()) {
            groups.join(i, named->second);
            shots.sidecarOf[i] = named->second;
        }
    }
    std::vector<std::uint32_t> numberOfLeader(count, Shots::none);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Example: A.jpg, B.jpg and A.raw have roots 0, 1 and 0, so they get shots 0, 1 and 0, and
        // the count is 2.
        std::uint32_t& number = numberOfLeader[groups.root(i)];
        if (number == Shots::none)
            number = shots.count++;
        shots.shotOf[i] = number;
    }
    return shots;
}

} // namespace quorvane
