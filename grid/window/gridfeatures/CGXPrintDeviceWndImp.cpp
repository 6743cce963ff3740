// The window half of the print device: the application's printer and the print dialogs. Without a
// window system (the native tree) the operations keep the base's answers.
#include "CGXPrintDeviceWndImp.h"

#include "CGXPrintDevice.h"

#ifdef _WIN32
#include <afxdlgs.h>
#include <afxwin.h>

namespace {
// The wait cursor of the application for one scope.
class WaitCursor {
public:
    explicit WaitCursor(CWinApp* pApp) : m_pApp(pApp)
    {
        // Balanced by the -1 in the destructor, so every return path of the print methods takes
        // the cursor back. Without an application object both ends do nothing.
        if (m_pApp)
            m_pApp->DoWaitCursor(1);
    }
    ~WaitCursor()
    {
        if (m_pApp)
            m_pApp->DoWaitCursor(-1);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CWinApp* m_pApp;
};
} // namespace

// Replaces the application's printer blocks with the device's. The application's old blocks are
// freed first, since overwriting the handles would leak them.
void CGXPrintDeviceWndImp::SetAppPrinter(CGXPrintDevice* pDevice)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pDevice == nullptr)
        return;
    if (pApp->m_hDevMode)
        ::GlobalFree(pApp->m_hDevMode);
    if (pApp->m_hDevNames)
        ::GlobalFree(pApp->m_hDevNames);
    // Cleared before the copy, so the application never keeps a freed handle if the copy leaves
    // one of them unset.
    pApp->m_hDevMode = pApp->m_hDevNames = nullptr;
    CopyDeviceHandles(pDevice, &pApp->m_hDevNames, &pApp->m_hDevMode);
}

int CGXPrintDeviceWndImp::DoPrintDialog(CGXPrintDevice* pDevice, CPrintDialog* pDialog)
{
    CWinApp* pApp = AfxGetApp();
    if (pDevice == nullptr || pDialog == nullptr || pApp == nullptr)
        return 0;
    WaitCursor wait(pApp);
    // Comes before SetAppPrinter, which copies the device's handles: what this call changes in the
    // device must be there by then.
    pDevice->NeedPrinter();
    SetAppPrinter(pDevice);
    const int nResult = pApp->DoPrintDialog(pDialog);
    // Any answer but OK leaves the device's own blocks alone, though the application keeps the
    // printer set above.
    if (nResult == IDOK)
        SetDeviceHandles(pDevice, pDialog->m_pd.hDevNames, pDialog->m_pd.hDevMode);
    return nResult;
}

BOOL CGXPrintDeviceWndImp::DoPreparePrinting(CView* pView, CGXPrintDevice* pDevice, CPrintInfo* pInfo)
{
    if (pView == nullptr || pInfo == nullptr)
        return FALSE;
    // Without a device the view prepares the job with whatever printer the application already
    // has.
    if (pDevice == nullptr)
        return pView->DoPreparePrinting(pInfo);
    // A null application is no reason to return here: both the cursor guard and SetAppPrinter
    // accept it.
    WaitCursor wait(AfxGetApp());
    pDevice->NeedPrinter();
    SetAppPrinter(pDevice);
    if (!pView->DoPreparePrinting(pInfo))
        return FALSE;
    // The same printer keeps the device's blocks (and its DC).
    const PRINTDLG& pd = pInfo->m_pPD->m_pd;
    if (!IsSameDevice(pDevice, pd.hDevNames, pd.hDevMode))
        SetDeviceHandles(pDevice, pd.hDevNames, pd.hDevMode);
    return TRUE;
}
#else
void CGXPrintDeviceWndImp::SetAppPrinter(CGXPrintDevice* pDevice) { CGXPrintDeviceImp::SetAppPrinter(pDevice); }

int CGXPrintDeviceWndImp::DoPrintDialog(CGXPrintDevice* pDevice, CPrintDialog* pDialog)
{
    return CGXPrintDeviceImp::DoPrintDialog(pDevice, pDialog);
}

BOOL CGXPrintDeviceWndImp::DoPreparePrinting(CView* pView, CGXPrintDevice* pDevice, CPrintInfo* pInfo)
{
    return CGXPrintDeviceImp::DoPreparePrinting(pView, pDevice, pInfo);
}
#endif

// Makes a new object on each call and keeps no pointer to it.
CGXPrintDeviceImp* GXMakePrintDeviceWndImp() { return new CGXPrintDeviceWndImp; }
