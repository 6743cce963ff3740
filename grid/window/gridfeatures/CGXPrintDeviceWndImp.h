// The print device's dialogs: the device's printer becomes the application's for the print
// dialog and for preparing a print job, and the device takes the printer the user chose.
#pragma once

#include "CGXPrintDeviceImp.h"

class CGXPrintDeviceWndImp : public CGXPrintDeviceImp {
public:
    void SetAppPrinter(CGXPrintDevice* pDevice) override;
    int DoPrintDialog(CGXPrintDevice* pDevice, CPrintDialog* pDialog) override;
    BOOL DoPreparePrinting(CView* pView, CGXPrintDevice* pDevice, CPrintInfo* pInfo) override;
};

CGXPrintDeviceImp* GXMakePrintDeviceWndImp();
