/*
 * Keeps a singly linked list of overwritten styles, deleting it in Empty or handing it over
 * through Attach and Detach.
 */
#include "CGXDataUndoMoveCellsInfo.h"

#include "CGXStyle.h"

IMPLEMENT_DYNAMIC(CGXDataUndoMoveCellsInfo, CObject)

void CGXDataUndoMoveCellsInfo::Empty()
{
    while (m_pHead != NULL) {
        Entry* p = m_pHead;
        m_pHead = p->pNext;
        delete p->pStyle;
        delete p;
    }
}

void CGXDataUndoMoveCellsInfo::Attach(Entry* pHead)
{
    Empty();
    m_pHead = pHead;
}

CGXDataUndoMoveCellsInfo::Entry* CGXDataUndoMoveCellsInfo::Detach()
{
    Entry* p = m_pHead;
    // With the head cleared, the destructor no longer deletes what the caller now owns.
    m_pHead = NULL;
    return p;
}
