// The command base: the fields the factory fills, the cached names and the owned style arrays.
#include "CGXCommand.h"

#include "GXGridStrings.h"

IMPLEMENT_DYNAMIC(CGXCommand, CObject)

CGXCommand::~CGXCommand() { delete m_pDataUndoInfo; }

LPCTSTR CGXCommand::CachedName(CString& strHolder, UINT nId)
{
    if (strHolder.IsEmpty() && !GXLoadGridString(nId, strHolder))
        strHolder = " ";
    return strHolder;
}

void AFXAPI GXDeleteUndoStyles(CObArray* pStyles)
{
    if (!pStyles)
        return;
    for (INT_PTR i = 0; i < pStyles->GetSize(); i++) {
        CObject* pEntry = pStyles->GetAt(i);
        if (CObList* pList = dynamic_cast<CObList*>(pEntry)) {
            while (!pList->IsEmpty())
                delete pList->RemoveHead();
        }
        delete pEntry;
    }
    delete pStyles;
}
