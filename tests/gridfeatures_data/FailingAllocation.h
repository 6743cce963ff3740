// Makes the n-th heap allocation from now on fail, so that a test can walk an operation through
// every point where memory may run out. Include in exactly one file of a test program: it
// replaces the global operator new and delete (plain, array and nothrow forms alike); a failing
// plain new throws std::bad_alloc, a failing nothrow new answers null.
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

// Every form below allocates with malloc and frees with free, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n)
{
    if (qeltest::FailingAllocation::Fails())
        throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    if (qeltest::FailingAllocation::Fails())
        return nullptr;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void* operator new[](size_t n) { return operator new(n); }
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
