/*
 * Expands RfcRecords.def three times with different macros, to define for each record its name
 * table, its table of member pointers, and its count, lookup and reset. Both tables come from the
 * same list, so one index means the same member in each.
 */
#include "RfcRecords.h"

#include <cstring>

// Member names and reset flags.
#define RFC_RECORD(r) const RfcMemberInfo r::kMembers[] = {
#define RFC_MEMBER(m, reset) {#m, reset != 0},
#define RFC_RECORD_END(r) };
#include "RfcRecords.def"
#undef RFC_RECORD
#undef RFC_MEMBER
#undef RFC_RECORD_END

// Member pointers, in the same order.
#define RFC_RECORD(r) CStringRfc r::* const r::kPointers[] = {
#define RFC_MEMBER(m, reset) &Self::m_##m,
#define RFC_RECORD_END(r) };
#include "RfcRecords.def"
#undef RFC_RECORD
#undef RFC_MEMBER
#undef RFC_RECORD_END

// The count comes from the name table and also bounds the access to the pointers, hence the
// assertion. Find returns null for an unknown name.
#define RFC_RECORD(r) \
    const int r::kCount = sizeof(r::kMembers) / sizeof(r::kMembers[0]); \
    static_assert(sizeof(r::kPointers) / sizeof(r::kPointers[0]) == sizeof(r::kMembers) / sizeof(r::kMembers[0]), \
                  #r ": names and members differ"); \
    CStringRfc* r::Find(const char* name) { \
        for (int i = 0; i < kCount; ++i) \
            if (std::strcmp(kMembers[i].name, name) == 0) return Member(i); \
        return nullptr; \
    } \
    void r::Reset() { \
        for (int i = 0; i < kCount; ++i) \
            if (kMembers[i].reset) *Member(i) = "-1"; /* in place: no allocation per line */ \
    }
// Members add nothing in this pass; the functions reach them through the tables.
#define RFC_MEMBER(m, reset)
#define RFC_RECORD_END(r)
#include "RfcRecords.def"
#undef RFC_RECORD
#undef RFC_MEMBER
#undef RFC_RECORD_END
