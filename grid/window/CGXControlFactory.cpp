// The control factory: one table of the grid's 37 cell controls drives creation and name
// registration. The control classes come with the cell-control issues: until a row's creator is
// filled, its id gets the edit control, and until that exists a plain control base stands in.
#include "CGXControlFactory.h"

#include <new>

#include "CGXCheckBox.h"
#include "CGXCheckBoxEx.h"
#include "CGXCheckListComboBox.h"
#include "CGXComboBox.h"
#include "CGXControl.h"
#include "CGXDaoBitmap.h"
#include "CGXDateTimeCtrl.h"
#include "CGXComboBoxWnd.h"
#include "CGXCurrencyEdit.h"
#include "CGXEditControl.h"
#include "CGXFeatureGlobals.h"
#include "CGXHeader.h"
#include "CGXListBox.h"
#include "CGXMaskControl.h"
#include "CGXHotSpotEdit.h"
#include "CGXOlePreview.h"
#include "CGXProgressCtrl.h"
#include "CGXPasswordControl.h"
#include "CGXPushbutton.h"
#include "CGXRadioButton.h"
#include "CGXRadioButtonEx.h"
#include "CGXRichEditCtrl.h"
#include "CGXSpinEdit.h"
#include "CGXTabbedComboBox.h"
#include "CGXTabbedComboBoxWnd.h"
#include "CGXStatic.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXVScrollEdit.h"
#include "CGXStylesMap.h"
#include "CGXTabWnd.h"
#include "GXGridEngine.h"
#include "GXGridStrings.h"

namespace {

template <class T>
CGXControl* Create(CGXGridCore* pGrid)
{
    return new T(pGrid);
}

// The combo box with its own list: the list window takes the control's id.
template <UINT nID, UINT nFlags>
CGXControl* CreateComboBox(CGXGridCore* pGrid)
{
    return new CGXComboBox(pGrid, nID, nID, nFlags);
}

// The flat (FALSE) or 3-D (TRUE) look of a check-box or radio-button class.
template <class T, BOOL b3d>
CGXControl* CreateLook(CGXGridCore* pGrid)
{
    return new T(pGrid, b3d);
}

// In the order the styles map lists the names. The text cell tip is attached to every
// text-bearing control; the combo-box windows, the scrolling edit, rich edit, progress and the
// database bitmap and preview cells go without.
const GXControlEntry kControls[] = {
    {52512, TRUE, &Create<CGXEditControl>}, // edit control
    {52520, TRUE, &Create<CGXHeader>}, // header
    {52527, TRUE, &CreateComboBox<52527, GXCB_TEXTFIT>}, // combo box, text-fit
    {52517, TRUE, &CreateComboBox<52517, GXCB_NOTEXTFIT>}, // combo box, no text-fit
    {52526, TRUE, &CreateComboBox<52526, GXCB_ONEBASED>}, // combo box, one-based
    {52525, TRUE, &CreateComboBox<52525, GXCB_ZEROBASED>}, // combo box, zero-based
    {52531, TRUE, &CreateComboBox<52531, GXCB_DISPLAYCHOICE | GXCB_ONEBASED>}, // display choice, one-based
    {52532, TRUE, &CreateComboBox<52532, GXCB_DISPLAYCHOICE | GXCB_ZEROBASED>}, // display choice, zero-based
    {52528, FALSE, &CGXComboBoxWnd::CreateDropDown}, // combo-box window, drop-down (window style 0x00200042)
    {52529, FALSE, &CGXComboBoxWnd::CreateDropDownList}, // combo-box window, drop-down list (window style 0x00200003)
    {52522, TRUE, &Create<CGXListBox>}, // list box
    {52513, TRUE, &Create<CGXStatic>}, // static text
    {52514, TRUE, &Create<CGXPushbutton>}, // push button
    {52515, TRUE, &CreateLook<CGXRadioButton, FALSE>}, // radio buttons, flat
    {52524, TRUE, &CreateLook<CGXRadioButton, TRUE>}, // radio buttons, 3-D
    {52516, TRUE, &CreateLook<CGXCheckBox, FALSE>}, // check box, flat
    {52523, TRUE, &CreateLook<CGXCheckBox, TRUE>}, // check box, 3-D
    {20130, TRUE, &CreateLook<CGXCheckBoxEx, FALSE>}, // check box with modify state, flat
    {20131, TRUE, &CreateLook<CGXCheckBoxEx, TRUE>}, // check box with modify state, 3-D
    {20137, TRUE, &CreateLook<CGXRadioButtonEx, FALSE>}, // radio buttons with active state, flat
    {20136, TRUE, &CreateLook<CGXRadioButtonEx, TRUE>}, // radio buttons with active state, 3-D
    {52535, TRUE, &Create<CGXMaskControl>}, // masked edit with the mask data "CGXMaskData"
    {52536, FALSE, &Create<CGXProgressCtrl>}, // progress bar
    {52537, TRUE, &Create<CGXPasswordControl>}, // password edit
    {52539, FALSE, &CGXTabbedComboBoxWnd::CreateDropDown}, // tabbed combo-box window, drop-down (combo style 2)
    {52540, FALSE, &CGXTabbedComboBoxWnd::CreateDropDownList}, // tabbed combo-box window, drop-down list (style 3)
    {52541, TRUE, &Create<CGXTabbedComboBox>}, // tabbed combo box (list id 52541)
    {52534, FALSE, &Create<CGXRichEditCtrl>}, // rich edit (window style 4)
    {52542, TRUE, &Create<CGXCheckListComboBox>}, // drop-down check list (window ids 0)
    {52519, TRUE, &Create<CGXSpinEdit>}, // spin edit
    {52518, TRUE, &Create<CGXHotSpotEdit>}, // hot-spot edit
    {52521, FALSE, &Create<CGXVScrollEdit>}, // edit with scroll bar
    {52543, TRUE, &CGXDateTimeCtrl::CreateWithCalendar}, // date-time with pop-up calendar (style 0x40000003)
    {52544, TRUE, &CGXDateTimeCtrl::CreateWithoutCalendar}, // date-time without calendar (style 0x40000002)
    {52545, TRUE, &Create<CGXCurrencyEdit>}, // currency edit
    {20128, FALSE, &Create<CGXDaoBitmap>}, // database bitmap
    {20132, FALSE, &Create<CGXOlePreview>}, // database object preview
};
const int kControlCount = (int)(sizeof(kControls) / sizeof(kControls[0]));

// The user-attribute registrations of the control classes, each once per styles map; the spin
// edit, check box, radio button with active state, masked edit, progress, tabbed combo box, tabbed
// combo-box window, date-time and currency controls join with their classes.
void (*const kStyleRegistrations[])(CGXStylesMap*) = {
    &CGXControl::RegisterUserAttributes,
    &CGXSpinEdit::RegisterUserAttributes,
    &CGXCheckBox::RegisterUserAttributes,
    &CGXRadioButtonEx::RegisterUserAttributes,
    &CGXProgressCtrl::RegisterUserAttributes,
    &CGXCurrencyEdit::RegisterUserAttributes,
    &CGXDateTimeCtrl::RegisterUserAttributes,
    &CGXMaskControl::RegisterUserAttributes,
    &CGXTabbedComboBox::RegisterUserAttributes,
    &CGXTabbedComboBoxWnd::RegisterUserAttributes,
};

} // namespace

const GXControlEntry* PASCAL CGXControlFactory::GetControlTable(int& nCount)
{
    nCount = kControlCount;
    return kControls;
}

const GXControlEntry* PASCAL CGXControlFactory::FindControlEntry(UINT nID)
{
    const GXControlEntry* pEdit = &kControls[0];
    for (const GXControlEntry& e : kControls)
        if (e.nID == nID)
            return e.pfnCreate != NULL ? &e : pEdit;
    return pEdit;
}

CGXControl* CGXControlFactory::CreateControl(UINT nID, CGXGridCore* pGrid)
{
    const GXControlEntry* pEntry = FindControlEntry(nID);
    try {
        CGXControl* pControl = pEntry->pfnCreate != NULL ? pEntry->pfnCreate(pGrid) : new CGXControl(pGrid);
        if (pControl != NULL && pEntry->bCellTip)
            pControl->AttachCellTip();
        return pControl;
    } catch (const std::bad_alloc&) {
        return NULL;
    }
}

void CGXControlFactory::RegisterControlNames(CGXStylesMap* pStylesMap)
{
    for (const GXControlEntry& e : kControls)
        pStylesMap->AddControlName(e.nID);
}

void CGXControlFactory::RegisterControlStyles(CGXStylesMap* pStylesMap)
{
    for (void (*pfnRegister)(CGXStylesMap*) : kStyleRegistrations)
        pfnRegister(pStylesMap);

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
