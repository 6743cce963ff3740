// Whether a derived class replaced a virtual operation of a base class. The base notes its own
// table of virtual operations in its constructor (GXNoteOwnTable(this): while the base's
// constructor runs, the object is of the base's class); later, an object whose table holds
// another body for the operation has it replaced.
// GCC and Clang, MinGW included, follow the Itanium C++ ABI: an object with virtual operations
// starts with the address of its table, and a pointer to a virtual member function holds one plus
// the byte offset of the operation's entry in that table.
#pragma once

#include <cstddef>
#include <cstring>

namespace gx_virtual_target {

inline const void* const* TableOf(const void* pObject)
{
    const void* const* pTable;
    std::memcpy(&pTable, pObject, sizeof pTable);
    return pTable;
}

// The body a table holds for a virtual member function, or null for a non-virtual one.
template <class C, class R, class... A>
const void* EntryOf(const void* const* pTable, R (C::*pmf)(A...))
{
    struct Representation {
        std::ptrdiff_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(pmf) == sizeof(Representation), "pointer to member of the Itanium C++ ABI");
    Representation rep;
    std::memcpy(&rep, &pmf, sizeof rep);
    if ((rep.ptr & 1) == 0 || pTable == nullptr)
        return nullptr;
    return pTable[(rep.ptr - 1) / (std::ptrdiff_t)sizeof(void*)];
}

template <class C>
const void* const*& OwnTable()
{
    static const void* const* pTable = nullptr;
    return pTable;
}

} // namespace gx_virtual_target

// Call from the body of C's constructor.
template <class C>
void GXNoteOwnTable(const C* pObject)
{
    if (gx_virtual_target::OwnTable<C>() == nullptr)
        gx_virtual_target::OwnTable<C>() = gx_virtual_target::TableOf(pObject);
}

// TRUE when pObject's class (derived from C) runs a body of its own for the virtual operation pmf
// of C. Before any C was constructed, every operation counts as replaced.
template <class C, class R, class... A>
bool GXIsReplaced(const C* pObject, R (C::*pmf)(A...))
{
    const void* const* pOwn = gx_virtual_target::OwnTable<C>();
    return pOwn == nullptr || gx_virtual_target::EntryOf(gx_virtual_target::TableOf(pObject), pmf) !=
                                  gx_virtual_target::EntryOf(pOwn, pmf);
}
