// The styles a move of cells overwrote, each with its cell, so that undoing the move puts them back.
// Owns its styles.
#pragma once

#include <afx.h>

class CGXStyle;

class CGXDataUndoMoveCellsInfo : public CObject {
    DECLARE_DYNAMIC(CGXDataUndoMoveCellsInfo)
public:
    struct Entry {
        Entry* pNext;
        DWORD nRow;
        DWORD nCol;
        CGXStyle* pStyle;
    };

    CGXDataUndoMoveCellsInfo() : m_pHead(NULL) {}
    ~CGXDataUndoMoveCellsInfo() override { Empty(); }
    CGXDataUndoMoveCellsInfo(const CGXDataUndoMoveCellsInfo&) = delete;
    CGXDataUndoMoveCellsInfo& operator=(const CGXDataUndoMoveCellsInfo&) = delete;

    // Deletes every entry with its style.
    void Empty();
    // Takes over a list built by the mover; the previous entries are deleted.
    void Attach(Entry* pHead);
    // Hands the list over to the caller.
    Entry* Detach();
    const Entry* GetHead() const { return m_pHead; }

private:
    Entry* m_pHead;
};
