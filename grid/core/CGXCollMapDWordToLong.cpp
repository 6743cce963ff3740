/*
 * Archives the map as a count followed by key and value pairs, and rebuilds it by storing the
 * pairs one at a time.
 */
#include "CGXCollMapDWordToLong.h"

IMPLEMENT_SERIAL(CGXCollMapDWordToLong, CObject, 0)

CGXCollMapDWordToLong::CGXCollMapDWordToLong(int nBlockSize) : GXHashMap(nBlockSize, 17) {}

CGXCollMapDWordToLong::~CGXCollMapDWordToLong() { RemoveAll(); }

void CGXCollMapDWordToLong::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        GXWriteMapCount(ar, GetCount());
        for (POSITION pos = GetStartPosition(); pos != NULL;) {
            DWORD key;
            LONG value;
            GetNextAssoc(pos, key, value);
            ar << key << value;
        }
    } else {
        WORD wCount;
        ar >> wCount;
        // Nothing is cleared first: the pairs read join whatever the map already holds.
        while (wCount-- > 0) {
            DWORD key;
            LONG value;
            ar >> key >> value;
            SetAt(key, value);
        }
    }
}
