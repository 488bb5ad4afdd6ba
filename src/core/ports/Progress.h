#pragma once

#include "core/ports/Clock.h"

#include <cstddef>
#include <optional>

namespace quorvane {

// The kinds of work long enough to show how far they have come.
enum class LongWork { Rename, Undo, FolderRead, ReadDates };

// The port through which long work tells how far it has come and learns whether to go on.
// The work asks now and then, never for every entry; everything happens on the caller's thread.
class Progress {
public:
    virtual ~Progress() = default;

    // The work starts; a folder read knows no total.
    virtual void begin(LongWork work, std::optional<std::size_t> total) = 0;

    // `done` entries are behind; false stops the work after the entry in hand.
    virtual bool keepGoing(std::size_t done) = 0;

    // The work is over, finished or stopped, before anything it asks or tells next.
    virtual void end() = 0;

    // The clock by which the work is paced: the work asks by it, and the port times itself by it.
    virtual const Clock& clock() const { return SteadyClock(); }
};

} // namespace quorvane
