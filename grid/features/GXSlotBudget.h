// The memory of the dense arrays one document record holds, counted in slots (an array takes as
// many as its highest index plus one). Storing and loading count alike and keep to the same
// limits, so whatever is stored loads again, and a small hostile archive cannot make a load take
// more than the limit: a load refuses a record past it as damaged (badIndex), a store refuses with
// a message saying why the grid cannot be saved. The outermost record opened counts for all the
// records inside it.
#pragma once

#include <afx.h>

class GXSlotBudget {
public:
    // Highest index one array may hold, and the slots of all arrays of one record.
    enum { nMaxIndex = 0x00FFFFFF, nMaxSlots = 0x01000000 };

    GXSlotBudget();
    ~GXSlotBudget();
    GXSlotBudget(const GXSlotBudget&) = delete;
    GXSlotBudget& operator=(const GXSlotBudget&) = delete;

    // An array whose highest entry is at nHighest, checked before a load allocates it; nLimit is
    // the array's own highest index allowed.
    static void Take(CArchive& ar, DWORD nHighest, DWORD nLimit = nMaxIndex);

private:
    static GXSlotBudget*& Open();
    bool m_bOuter;
    unsigned long long m_nSlots = 0;
};
