// A map keyed by row or column number that follows inserted, removed and moved rows or columns.
#pragma once

#include "CGXCollMapDWordToLong.h"

class CGXMapDWordToLong : public CGXCollMapDWordToLong {
    DECLARE_SERIAL(CGXMapDWordToLong)
public:
    explicit CGXMapDWordToLong(int nBlockSize = 10);

    virtual void Assign(const CGXMapDWordToLong& other);

    // Keys >= from grow by count. FALSE, and nothing changes, when a key would pass 0xFFFFFFFF.
    BOOL InsertKeys(DWORD nFrom, DWORD nCount);
    // Keys from..to are dropped; keys above to close the gap. Nothing happens when to < from.
    void RemoveKeys(DWORD nFrom, DWORD nTo);
    // The block from..to moves so that its first key becomes dest; the keys between make room.
    // FALSE, and nothing changes, when to < from or the block would end past 0xFFFFFFFF.
    BOOL MoveKeys(DWORD nFrom, DWORD nTo, DWORD nDest);

private:
    template <class F>
    void Renumber(F newKey);
};
