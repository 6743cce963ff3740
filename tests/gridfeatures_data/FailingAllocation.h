// Makes the n-th heap allocation from now on fail, so that a test can walk an operation through
// every point where memory may run out, and counts the bytes asked for, so that a test can bound
// what an operation allocates. Both work once the program's operator new is the one of
// FailingAllocationOperators.h (included in exactly one file of the test program).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace qeltest {

struct FailingAllocation {
    static std::atomic<long>& Countdown()
    {
        static std::atomic<long> countdown{0};
        return countdown;
    }
    // Bytes asked for since the process started (freed ones included).
    static std::atomic<unsigned long long>& Allocated()
    {
        static std::atomic<unsigned long long> bytes{0};
        return bytes;
    }
    // The n-th allocation from now (1 = the next) fails; 0 disarms.
    static void Arm(long n) { Countdown().store(n); }
    static void Disarm() { Countdown().store(0); }
    static bool Fails()
    {
        long n = Countdown().load();
        while (n > 0 && !Countdown().compare_exchange_weak(n, n - 1)) {
        }
        return n == 1;
    }
};

} // namespace qeltest
