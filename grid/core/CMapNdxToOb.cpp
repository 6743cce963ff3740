/*
 * Walks and archives a hash map from (row, column) to object pointers; all traversal goes through
 * the base map's positions, so elements are stored in bucket order, not in row or column order.
 */
#include "CMapNdxToOb.h"

IMPLEMENT_SERIAL(CMapNdxToOb, CObject, 0)

CMapNdxToOb::CMapNdxToOb(int nBlockSize) : GXHashMap(nBlockSize, 17) {}

CMapNdxToOb::~CMapNdxToOb() { RemoveAll(); }

void CMapNdxToOb::GetNextAssoc(POSITION& rPos, DWORD& nRow, DWORD& nCol, CObject*& rValue) const
{
    GXNdx key;
    GXHashMap::GetNextAssoc(rPos, key, rValue);
    nRow = key.first;
    nCol = key.second;
}

void CMapNdxToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Throws before anything is written when the count exceeds 65535.
        GXWriteMapCount(ar, GetCount());
        for (POSITION pos = GetStartPosition(); pos != NULL;) {
            GXNdx key;
            CObject* pOb;
            GXHashMap::GetNextAssoc(pos, key, pOb);
            ar << key.first << key.second;
            ar.WriteObject(pOb);
        }
    } else {
        WORD wCount;
        ar >> wCount;
        while (wCount-- > 0) {
            GXNdx key;
            ar >> key.first >> key.second;
            CObject* pOb = ar.ReadObject(NULL);
            // Reading adds to the elements already present and replaces the pointer of an equal
            // key.
            SetAt(key, pOb);
        }
    }
}
