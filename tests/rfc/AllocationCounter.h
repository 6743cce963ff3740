// Counts the bytes the program holds on the heap through operator new, and their peak, so that a
// test can bound what an operation allocates. A test program that includes it compiles
// AllocationCounter.cpp once: it replaces the global operator new and delete.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace qeltest {

struct AllocationCounter {
    static std::atomic<size_t>& Live() {
        static std::atomic<size_t> live{0};
        return live;
    }
    static std::atomic<size_t>& Peak() {
        static std::atomic<size_t> peak{0};
        return peak;
    }
    // Starts a measurement: the peak from now on, above what is held now.
    static size_t Begin() {
        Peak().store(Live().load());
        return Live().load();
    }
    static size_t PeakSince(size_t begin) { return Peak().load() - begin; }
};

} // namespace qeltest
