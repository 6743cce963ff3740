// The one place that knows every cell control and every feature of the grid: the engine asks it to
// create a control for a control id, to install the features of a new grid and the data-level
// features, to register the controls' names and default styles, and to register and unregister
// the grid's window classes. The engine start keeps one in the process record.
#pragma once

#include <afx.h>

class CGXControl;
class CGXGridCore;
class CGXStylesMap;

class CGXAbstractControlFactory {
public:
    virtual ~CGXAbstractControlFactory() {}

    // The new control for the id, or NULL when memory runs out; the caller owns it.
    virtual CGXControl* CreateControl(UINT nID, CGXGridCore* pGrid) = 0;
    virtual void RegisterControlNames(CGXStylesMap* pStylesMap) = 0;
    virtual void RegisterControlStyles(CGXStylesMap* pStylesMap) = 0;
    virtual void InstallGridFeatures(CGXGridCore* pGrid) = 0;
    virtual void InstallDataFeatures() = 0;
    virtual void RegisterGridWndClasses(HINSTANCE hInstance) = 0;
    virtual void UnregisterGridWndClasses(HINSTANCE hInstance) = 0;
};
