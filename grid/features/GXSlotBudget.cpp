/*
 * Counts the slots of dense arrays against a budget and can put off their sizing until a whole
 * record has been read. Two thread-local pointers carry the state: the outermost live object,
 * whose total Take adds to, and the innermost object that places later, whose queue Defer fills.
 * Constructors and destructors set and restore both, so the objects must be destroyed in the
 * reverse order of their creation and on the same thread. A refusal leaves by exception, and the
 * archive's direction decides its type.
 */
#include "GXSlotBudget.h"

#include <cstdio>

namespace {
// What a store that passes the limits is told.
class CSlotLimitException : public CArchiveException {
public:
    CSlotLimitException() : CArchiveException(CArchiveException::generic) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) override
    {
        if (pnHelpContext != NULL)
            *pnHelpContext = 0;
        if (nMaxError == 0)
            return FALSE;
        snprintf(lpszError, nMaxError,
                 "The grid cannot be saved: its cell styles reach past row or column %u, or their "
                 "rows and columns take more than %u places in all.",
                 (unsigned)GXSlotBudget::nMaxIndex, (unsigned)GXSlotBudget::nMaxSlots);
        return TRUE;
    }
};

[[noreturn]] void Refuse(CArchive& ar)
{
    if (ar.IsStoring())
        throw new CSlotLimitException;
    AfxThrowArchiveException(CArchiveException::badIndex);
}
} // namespace

GXSlotBudget::GXSlotBudget(bool bPlacesLater) : m_bOuter(Open() == NULL), m_bPlacesLater(bPlacesLater)
{
    if (m_bOuter)
        Open() = this;
    if (m_bPlacesLater) {
        m_pOuterPlacing = Placing();
        Placing() = this;
    }
}

GXSlotBudget::~GXSlotBudget()
{
    if (m_bOuter)
        Open() = NULL;
    if (m_bPlacesLater)
        Placing() = m_pOuterPlacing;
}

GXSlotBudget*& GXSlotBudget::Open()
{
    thread_local GXSlotBudget* pOpen = NULL;
    return pOpen;
}

GXSlotBudget*& GXSlotBudget::Placing()
{
    thread_local GXSlotBudget* pPlacing = NULL;
    return pPlacing;
}

BOOL GXSlotBudget::Defer(std::function<void()> place)
{
    GXSlotBudget* p = Placing();
    if (p == NULL)
        return FALSE;
    p->m_deferred.push_back(std::move(place));
    return TRUE;
}

void GXSlotBudget::Place()
{
    // Each action is dropped once it ran, so a failure part way frees only what is still unplaced.
    for (size_t i = 0; i < m_deferred.size(); i++) {
        m_deferred[i]();
        m_deferred[i] = nullptr;
    }
    m_deferred.clear();
}

void GXSlotBudget::Take(CArchive& ar, DWORD nHighest, DWORD nLimit)
{
    // These two limits hold even when no budget is open on the thread.
    if (nHighest > nLimit || nHighest > (DWORD)nMaxIndex)
        Refuse(ar);
    GXSlotBudget* p = Open();
    if (p == NULL)
        return;
    // The plus one turns an index into a count: a highest index of 9 takes 10 slots.
    const unsigned long long nNeed = p->m_nSlots + nHighest + 1ull;
    if (nNeed > (unsigned long long)nMaxSlots)
        Refuse(ar);
    p->m_nSlots = nNeed;
}
