// The wizard's last page: one grid row per machine of the analysed system (every application
// host, then a dedicated database host), where the user completes vendor, model, CPUs, speed,
// memory and disk. Finish checks every cell, puts the user on the first bad one, and only then
// writes the rows back into the run's host and database-host records.
#pragma once

#include <afxdlgs.h>

#include <vector>

#include "CGXGridWnd.h"
#include "MachineFields.h"

class CMachinePropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CMachinePropertyPage)
public:
    CMachinePropertyPage();

    // The run's records, changed in place at a successful Finish only.
    unsigned char* m_pSystem = nullptr;
    unsigned char* m_pDatabases = nullptr;  // tagDATABASE_CTL records, one after another
    int m_nDatabases = 0;
    unsigned char* m_pHosts = nullptr;      // tagHOST_CTL records, one after another
    int m_nHosts = 0;

    BOOL m_bFocusPending = FALSE;  // Finish was refused: the grid gets the focus at the next idle pass
    CGXGridWnd m_wndGrid;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool DedicatedDatabase() const;
    void FillRows();
};
