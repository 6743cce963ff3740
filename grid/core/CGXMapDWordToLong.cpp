/*
 * Renumbers the keys by rebuilding: Renumber collects the entries under their new keys in a second
 * map, then copies them back. InsertKeys and MoveKeys check for overflow before that, so a refusal
 * leaves the map untouched.
 */
#include "CGXMapDWordToLong.h"

IMPLEMENT_SERIAL(CGXMapDWordToLong, CGXCollMapDWordToLong, 0)

CGXMapDWordToLong::CGXMapDWordToLong(int nBlockSize) : CGXCollMapDWordToLong(nBlockSize) {}

void CGXMapDWordToLong::Assign(const CGXMapDWordToLong& other)
{
    // Without this test RemoveAll would empty the source too.
    if (&other == this)
        return;
    RemoveAll();
    for (POSITION pos = other.GetStartPosition(); pos != NULL;) {
        DWORD key;
        LONG value;
        other.GetNextAssoc(pos, key, value);
        SetAt(key, value);
    }
}

// newKey(key, out) answers FALSE for a key that is dropped.
template <class F>
void CGXMapDWordToLong::Renumber(F newKey)
{
    // A separate map keeps a new key from overwriting an old one not yet visited.
    CGXMapDWordToLong result;
    for (POSITION pos = GetStartPosition(); pos != NULL;) {
        DWORD key, to;
        LONG value;
        GetNextAssoc(pos, key, value);
        if (newKey(key, to))
            result.SetAt(to, value);
    }
    // Read before clearing, so the rebuilt table keeps its size.
    const UINT nSize = GetHashTableSize();
    RemoveAll();
    InitHashTable(nSize);
    Assign(result);
}

BOOL CGXMapDWordToLong::InsertKeys(DWORD nFrom, DWORD nCount)
{
    for (POSITION pos = GetStartPosition(); pos != NULL;) {
        DWORD key;
        LONG value;
        GetNextAssoc(pos, key, value);
        // With nCount 2 the highest key that can still grow is 0xFFFFFFFD.
        if (key >= nFrom && key > 0xFFFFFFFF - nCount)
            return FALSE;
    }
    Renumber([&](DWORD k, DWORD& to) {
        to = k >= nFrom ? k + nCount : k;
        return TRUE;
    });
    return TRUE;
}

void CGXMapDWordToLong::RemoveKeys(DWORD nFrom, DWORD nTo)
{
    if (nTo < nFrom)
        return;
    // Removing 3..5 gives n = 3, so key 6 becomes 3.
    const DWORD n = nTo - nFrom + 1;
    Renumber([&](DWORD k, DWORD& to) {
        if (k >= nFrom && k <= nTo)
            return FALSE;
        to = k > nTo ? k - n : k;
        return TRUE;
    });
}

BOOL CGXMapDWordToLong::MoveKeys(DWORD nFrom, DWORD nTo, DWORD nDest)
{
    if (nTo < nFrom)
        return FALSE;
    const DWORD n = nTo - nFrom + 1;
    if (nDest > 0xFFFFFFFF - n)
        return FALSE;
    // d is the block's destination in the old numbering. Moving 2..3 to 5 gives d = 7: keys 4, 5,
    // 6 become 2, 3, 4 and the block becomes 5, 6. Moving 5..6 to 2 gives d = 2: keys 2, 3, 4
    // become 4, 5, 6.
    const DWORD d = nDest > nFrom ? nDest + n : nDest;
    Renumber([&](DWORD k, DWORD& to) {
        if (k >= nFrom && k <= nTo)
            to = nDest + (k - nFrom);
        else if (k > nTo && k < d)
            to = k - n;
        else if (k >= d && k < nFrom)
            to = k + n;
        else
            to = k;
        return TRUE;
    });
    return TRUE;
}
