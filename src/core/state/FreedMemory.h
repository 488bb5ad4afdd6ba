#pragma once

#include <cstddef>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quorvane {

// Gives the room freed so far back to the system, after lists of `entries` entries. glibc
// keeps the pages of large freed lists for later, and the next lists are then made beside them:
// tens of megabytes at a million files, two at 100,000. A call costs a walk of the free blocks
// and fresh pages after it, more than it saves in a smaller folder.
inline void GiveBackFreedMemory([[maybe_unused]] std::size_t entries)
{
#ifdef __GLIBC__
    if (entries >= std::size_t{1} << 16)
        malloc_trim(0);
#endif
}

} // namespace quorvane
