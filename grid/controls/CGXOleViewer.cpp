// The parts of a viewer that need no OLE: opening, taking the cell's data, telling the cell.
#include "CGXOleViewer.h"

#include "CGXGenericViewerImpl.h"
#include "CGXOlePreview.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXStyle.h"
#include "GXGridStrings.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

// Shows the viewer's messages and moves object bytes between a cell's style and a viewer's data
// variant. Open fills the variant through GetData and, by its result, loads the stored object or
// inserts a new one. Changes travel back through the owner cell, which is marked modified and
// later reads the variant when it stores.
void AFXAPI GXOleShowText(LPCTSTR pszText)
{
#ifdef _WIN32
    AfxMessageBox(pszText, MB_OK | MB_ICONEXCLAMATION);
#else
    (void)pszText;
#endif
}

void AFXAPI GXOleShowString(UINT nID)
{
    CString strText;
    GXLoadGridString(nID, strText);
    GXOleShowText(strText);
}

BOOL CGXOleViewer::Open(const CGXStyle& style, CGXGridCore* pGrid, CGXOlePreview* pOwner, BOOL bShow)
{
    // The owner is set before the load or insert, so a NotifyModified raised during either reaches
    // the cell.
    m_pOwner = pOwner;
    m_pGrid = pGrid;
    const BOOL bDone = GetData(style) ? LoadObject(bShow) : InsertObject();
    if (!bDone)
        m_pOwner = NULL;
    return bDone;
}

BOOL CGXOleViewer::GetData(const CGXStyle& style)
{
    COleVariant& data = GetDataVariant();
    // Cleared first, so that each failing return leaves the variant empty rather than holding an
    // earlier cell's bytes.
    data.Clear();
    if (!style.HasUserAttribute(CGXOlePreview::attrObjectData))
        return FALSE;
    const CGXOleVarUserAttribute* pAttr =
        dynamic_cast<const CGXOleVarUserAttribute*>(&style.GetUserAttribute(CGXOlePreview::attrObjectData));
    if (pAttr == NULL || pAttr->GetVariant() == NULL || !IsValid(*pAttr->GetVariant()))
        return FALSE;
    data = *pAttr->GetVariant();
    return TRUE;
}

void CGXOleViewer::NotifyModified()
{
    if (m_pOwner != NULL) {
        m_pOwner->OnModifyCell();
        m_pOwner->SetModify(TRUE);
    }
}

IDataObject* CGXOleViewer::GetCutData()
{
    // The copy has to be fetched before the next line empties the variant. The caller receives the
    // data object and its reference.
    IDataObject* pData = GetCopyData();
    GetDataVariant().Clear();
    if (m_pOwner != NULL)
        m_pOwner->SetModify(TRUE);
    return pData;
}

CGXOleViewer* CGXGenericViewerFactory::CreateViewer(unsigned long nViewerID)
{
    (void)nViewerID;
#ifdef _WIN32
    return new CGXGenericViewerImpl;
#else
    return NULL;  // no OLE here
#endif
}
