// The global operator new and delete (plain, array and nothrow forms alike) that make
// FailingAllocation work: include in exactly one file of a test program. A failing plain new
// throws std::bad_alloc, a failing nothrow new answers null.
#pragma once

#include "FailingAllocation.h"

// Every form below allocates with malloc and frees with free, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n)
{
    qeltest::FailingAllocation::Allocated() += n;
    if (qeltest::FailingAllocation::Fails())
        throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    qeltest::FailingAllocation::Allocated() += n;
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
