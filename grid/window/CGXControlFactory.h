// The grid's control factory: creates the cell control of a control id from the cell controls'
// table, registers their names and default styles, installs the grid-level and data-level
// features and registers the grid's window classes.
#pragma once

#include "CGXAbstractControlFactory.h"

// One control of the factory. Its name is the grid string of its id.
struct GXControlEntry {
    WORD nID;
    // The factory attaches the text cell tip to the new control.
    BOOL bCellTip;
    // Makes the control, or NULL for an id without a class of its own: the edit control's entry stands in.
    CGXControl* (*pfnCreate)(CGXGridCore* pGrid);
};

// A control class's registration of its user attributes with a styles map.
typedef void (*GXRegisterStylesFn)(CGXStylesMap* pStylesMap);

// The cell controls' rows, defined beside the controls (grid/controls/GXCellControls.cpp) so that
// the engine knows the control base only: the 37 controls in the order the styles map lists their
// names, the edit control first; and the registrations of the controls' user attributes.
const GXControlEntry* PASCAL GXGetCellControls(int& nCount);
GXRegisterStylesFn const* PASCAL GXGetCellControlStyles(int& nCount);

class CGXControlFactory : public CGXAbstractControlFactory {
public:
    // The edit control: every id without a control of its own gets it.
    enum { idEditControl = 52512 };

    CGXControl* CreateControl(UINT nID, CGXGridCore* pGrid) override;
    // The names of the 37 controls, in the order the styles map lists them.
    void RegisterControlNames(CGXStylesMap* pStylesMap) override;
    void RegisterControlStyles(CGXStylesMap* pStylesMap) override;
    void InstallGridFeatures(CGXGridCore* pGrid) override;
    void InstallDataFeatures() override;
    // "CGXGridWnd", "CGXTabWnd" and "CGXTabBeam"; each class only when the module lacks it.
    void RegisterGridWndClasses(HINSTANCE hInstance) override;
    void UnregisterGridWndClasses(HINSTANCE hInstance) override;

    // The table, in the names' order.
    static const GXControlEntry* PASCAL GetControlTable(int& nCount);
    // The entry CreateControl uses for an id: its own when its control is built, else the edit
    // control's.
    static const GXControlEntry* PASCAL FindControlEntry(UINT nID);
};
