// The control factory: the cell controls' table (GXGetCellControls, defined beside the controls in
// grid/controls) drives creation and name registration; an id without a built control of its own
// gets the edit control, the table's first row.
#include "CGXControlFactory.h"

#include <new>

#include "CGXControl.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "CGXTabWnd.h"
#include "GXGridEngine.h"
#include "GXGridStrings.h"

// Ties control ids to live controls and fills a styles map from the same table, so the registered
// names and the ids that can be created stay in step. FindControlEntry chooses a row, and
// CreateControl runs that row's creation function and attaches the cell tip if the row asks for
// one. The class holds no state: each call reads the table again, and the remaining methods pass
// feature installation and window class registration on to the grid's own functions.
const GXControlEntry* PASCAL CGXControlFactory::GetControlTable(int& nCount)
{
    return GXGetCellControls(nCount);
}

const GXControlEntry* PASCAL CGXControlFactory::FindControlEntry(UINT nID)
{
    int nCount = 0;
    const GXControlEntry* pTable = GXGetCellControls(nCount);
    // The first row with the id wins. A row without a creation function is swapped for row 0, so
    // the table must have at least one row.
    for (int i = 0; i < nCount; i++)
        if (pTable[i].nID == nID)
            return pTable[i].pfnCreate != NULL ? &pTable[i] : &pTable[0];
    return &pTable[0];
}

CGXControl* CGXControlFactory::CreateControl(UINT nID, CGXGridCore* pGrid)
{
    const GXControlEntry* pEntry = FindControlEntry(nID);
    try {
        // NULL is possible here only when row 0 itself has no creation function; the plain base
        // control then serves.
        CGXControl* pControl = pEntry->pfnCreate != NULL ? pEntry->pfnCreate(pGrid) : new CGXControl(pGrid);
        if (pControl != NULL && pEntry->bCellTip)
            pControl->AttachCellTip();
        return pControl;
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes a NULL result, which callers must test for; other
        // exceptions pass through.
        return NULL;
    }
}

void CGXControlFactory::RegisterControlNames(CGXStylesMap* pStylesMap)
{
    int nCount = 0;
    const GXControlEntry* pTable = GXGetCellControls(nCount);
    // Rows without a creation function are named too.
    for (int i = 0; i < nCount; i++)
        pStylesMap->AddControlName(pTable[i].nID);
}

void CGXControlFactory::RegisterControlStyles(CGXStylesMap* pStylesMap)
{
    int nCount = 0;
    GXRegisterStylesFn const* pRegistrations = GXGetCellControlStyles(nCount);
    for (int i = 0; i < nCount; i++)
        pRegistrations[i](pStylesMap);

    CGXStyle tooltip;
    tooltip.SetWrapText(TRUE).SetAutoSize(TRUE);
    pStylesMap->AddUserAttribute(51022, &tooltip);  // "Tooltip-Text"

    CString sEllipses;
    GXLoadGridString(20126, sEllipses);
    CGXStyle ellipsis;
    ellipsis.SetControl(52529).SetChoiceList(sEllipses);
    pStylesMap->AddUserAttribute(52792, &ellipsis);  // kind of ellipsis drawn for cut text
}

void CGXControlFactory::InstallGridFeatures(CGXGridCore* pGrid) { pGrid->InstallAllFeatures(); }

void CGXControlFactory::InstallDataFeatures() { GXInstallAllDataFeatures(); }

void CGXControlFactory::RegisterGridWndClasses(HINSTANCE hInstance)
{
    GXRegisterGridWndClasses(hInstance);
#ifdef _WIN32
    CGXTabWnd::RegisterWindowClass(hInstance);
    CGXTabBeam::RegisterWindowClass(hInstance);
#endif
}

void CGXControlFactory::UnregisterGridWndClasses(HINSTANCE hInstance)
{
    GXUnregisterGridWndClasses(hInstance);
#ifdef _WIN32
    CGXTabWnd::UnregisterWindowClass(hInstance);
    CGXTabBeam::UnregisterWindowClass(hInstance);
#endif
}
