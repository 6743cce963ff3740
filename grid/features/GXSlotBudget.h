// The memory of the dense arrays one document record holds, counted in slots (an array takes as
// many as its highest index plus one). Storing and loading count alike and keep to the same
// limits, so whatever is stored loads again, and a small hostile archive cannot make a load take
// more than the limit: a load refuses a record past it as damaged (badIndex), a store refuses with
// a message saying why the grid cannot be saved. The outermost record opened counts for all the
// records inside it.
#pragma once

#include <afx.h>

#include <functional>
#include <vector>

class GXSlotBudget {
public:
    // Highest index one array may hold, and the slots of all arrays of one record.
    enum { nMaxIndex = 0x00FFFFFF, nMaxSlots = 0x01000000 };

    // bPlacesLater: the record's arrays are sized only when Place is called, after all of them
    // were read and counted, so that a record refused for its slots costs what it holds.
    explicit GXSlotBudget(bool bPlacesLater = false);
    ~GXSlotBudget();
    GXSlotBudget(const GXSlotBudget&) = delete;
    GXSlotBudget& operator=(const GXSlotBudget&) = delete;

    // An array whose highest entry is at nHighest, checked before a load allocates it; nLimit is
    // the array's own highest index allowed.
    static void Take(CArchive& ar, DWORD nHighest, DWORD nLimit = nMaxIndex);
    // Hands the sizing of a loaded array to the innermost record that places later, and answers
    // TRUE; FALSE when none is open (the caller sizes it now). What the action owns until it runs
    // is freed with it when the load fails first.
    static BOOL Defer(std::function<void()> place);
    // Sizes the arrays handed over, in the order they were read.
    void Place();

private:
    static GXSlotBudget*& Open();
    static GXSlotBudget*& Placing();
    bool m_bOuter;
    GXSlotBudget* m_pOuterPlacing = NULL;
    bool m_bPlacesLater;
    unsigned long long m_nSlots = 0;
    std::vector<std::function<void()>> m_deferred;
};
