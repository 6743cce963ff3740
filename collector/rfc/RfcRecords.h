// The facade's result records, generated from RfcRecords.def: plain aggregates of CStringRfc
// members in a fixed order, each with its member-name table and its reset.
#pragma once

#include "CStringRfc.h"

struct RfcMemberInfo {
    const char* name;
    bool reset; // set to "-1" by the reset
};

#define RFC_RECORD(r) \
    struct r { \
        using Self = r; \
        static const RfcMemberInfo kMembers[]; \
        static CStringRfc r::* const kPointers[]; \
        static const int kCount; \
        CStringRfc* Member(int index) { return &(this->*kPointers[index]); } \
        CStringRfc* Find(const char* name); \
        void Reset();
#define RFC_MEMBER(m, reset) CStringRfc m_##m;
#define RFC_RECORD_END(r) };
#include "RfcRecords.def"
#undef RFC_RECORD
#undef RFC_MEMBER
#undef RFC_RECORD_END
