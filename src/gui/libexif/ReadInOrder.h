#pragma once

#include <cstddef>
#include <functional>

namespace quorvane {

// Runs `read(i)` for i = 0 … count-1 on `inFlight` threads of its own (on the caller's thread
// when that is 1), taking the indexes in order. `keepGoing(done)` is asked on the caller's
// thread whenever the first `done` reads have all finished; false stops it: no read starts after
// that, and the reads under way finish before the call returns. Returns how many of the first
// reads are done, `count` unless stopped. `read` must be safe to run for different indexes at
// once; an empty `keepGoing` never stops.
std::size_t ReadInOrder(std::size_t count, std::size_t inFlight,
                        const std::function<void(std::size_t index)>& read,
                        const std::function<bool(std::size_t done)>& keepGoing);

} // namespace quorvane
