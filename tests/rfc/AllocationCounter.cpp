// The global operator new and delete of a test program that counts its heap (AllocationCounter.h):
// plain, array and nothrow forms alike, so that a sanitizer's own forms never meet ours.
#include "AllocationCounter.h"

namespace {
constexpr size_t kCounterHeader = 16; // keeps the block's size; 16 keeps new's alignment
}

void* operator new(size_t n) {
    char* p = static_cast<char*>(std::malloc(n + kCounterHeader));
    if (!p) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(p) = n;
    size_t live = qeltest::AllocationCounter::Live().fetch_add(n) + n;
    size_t peak = qeltest::AllocationCounter::Peak().load();
    while (live > peak && !qeltest::AllocationCounter::Peak().compare_exchange_weak(peak, live)) {
    }
    return p + kCounterHeader;
}

void operator delete(void* q) noexcept {
    if (!q) return;
    char* p = static_cast<char*>(q) - kCounterHeader;
    qeltest::AllocationCounter::Live().fetch_sub(*reinterpret_cast<size_t*>(p));
    std::free(p);
}

void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* q, const std::nothrow_t&) noexcept { operator delete(q); }
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete[](void* q, const std::nothrow_t&) noexcept { operator delete(q); }
void operator delete(void* q, size_t) noexcept { operator delete(q); }
void* operator new[](size_t n) { return operator new(n); }
void operator delete[](void* q) noexcept { operator delete(q); }
void operator delete[](void* q, size_t) noexcept { operator delete(q); }
