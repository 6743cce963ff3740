// The cell controls' rows of the grid's control factory (grid/window): one table of the 37 controls
// in the order the styles map lists their names, and the user-attribute registrations of the
// control classes. The factory reads them through GXGetCellControls and GXGetCellControlStyles,
// so the engine knows the control base only.
#include "CGXControlFactory.h"

#include "CGXCheckBox.h"
#include "CGXCheckBoxEx.h"
#include "CGXCheckListComboBox.h"
#include "CGXComboBox.h"
#include "CGXComboBoxWnd.h"
#include "CGXControl.h"
#include "CGXCurrencyEdit.h"
#include "CGXDaoBitmap.h"
#include "CGXDateTimeCtrl.h"
#include "CGXEditControl.h"
#include "CGXHeader.h"
#include "CGXHotSpotEdit.h"
#include "CGXListBox.h"
#include "CGXMaskControl.h"
#include "CGXOlePreview.h"
#include "CGXPasswordControl.h"
#include "CGXProgressCtrl.h"
#include "CGXPushbutton.h"
#include "CGXRadioButton.h"
#include "CGXRadioButtonEx.h"
#include "CGXRichEditCtrl.h"
#include "CGXSpinEdit.h"
#include "CGXStatic.h"
#include "CGXTabbedComboBox.h"
#include "CGXTabbedComboBoxWnd.h"
#include "CGXVScrollEdit.h"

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
const GXRegisterStylesFn kStyleRegistrations[] = {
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

const GXControlEntry* PASCAL GXGetCellControls(int& nCount)
{
    nCount = kControlCount;
    return kControls;
}

GXRegisterStylesFn const* PASCAL GXGetCellControlStyles(int& nCount)
{
    nCount = (int)(sizeof(kStyleRegistrations) / sizeof(kStyleRegistrations[0]));
    return kStyleRegistrations;
}
