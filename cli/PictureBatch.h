#pragma once
// Many pictures worked through at once, without Qt: a fixed number of workers each take
// the next picture only when done with the last one. A worker decodes its picture, cuts
// and writes it, and lets it go before it takes another, so no more pictures are in
// memory at once than there are workers, however many are given.

#include <cstddef>
#include <functional>

// Calls work(index) for every index in [0, count) on min(workers, count) threads of its
// own (at least one), each index once, lowest first as workers free up. finished(index)
// is called on the calling thread, once per index, in the order the work ends; what
// work(index) stored for its index is visible there. Returns when every call is done.
// If work throws, no further index is taken, and the first exception is thrown here once
// the workers have stopped (finished is not called for that index).
void RunPictureBatch(std::size_t count, int workers,
                     const std::function<void(std::size_t index)>& work,
                     const std::function<void(std::size_t index)>& finished);
