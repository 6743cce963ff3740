/*
 * Archives the map as a count followed by key and text pairs, and loads it by storing each pair in
 * turn, on top of existing entries.
 */
#include "CGXCollMapDWordToString.h"

IMPLEMENT_SERIAL(CGXCollMapDWordToString, CObject, 0)

CGXCollMapDWordToString::CGXCollMapDWordToString(int nBlockSize) : GXHashMap(nBlockSize, 17) {}

CGXCollMapDWordToString::~CGXCollMapDWordToString() { RemoveAll(); }

void CGXCollMapDWordToString::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        GXWriteMapCount(ar, GetCount());
        for (POSITION pos = GetStartPosition(); pos != NULL;) {
            // Walking nodes streams the text in place, without a local CString.
            const Node* p = GetNextNode(pos);
            ar << p->key << p->value;
        }
    } else {
        WORD wCount;
        ar >> wCount;
        while (wCount-- > 0) {
            DWORD key;
            CString text;
            ar >> key >> text;
            SetAt(key, text);
        }
    }
}
