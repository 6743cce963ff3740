/*
 * Shows the hosts and databases as an editable grid on the wizard's last page and writes them back
 * on Finish. The rows are loaded once, when the page is created. Finish reads the whole grid,
 * checks it and only then stores it. Each failure shows a message, keeps the wizard open and asks
 * the idle handler to return the focus to the grid.
 */
#include "CMachinePropertyPage.h"

#include "CReredavException.h"
#include "ExceptionText.h"
#include "FieldCodec.h"
#include "MachineGrid.h"
#include "reredav_res.h"

using namespace qel::reduction;

IMPLEMENT_DYNCREATE(CMachinePropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CMachinePropertyPage, CPropertyPage)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CMachinePropertyPage::CMachinePropertyPage() : CPropertyPage(IDD_MACHINE_PAGE) {}

bool CMachinePropertyPage::DedicatedDatabase() const
{
    // Without a system record the database counts as not dedicated.
    return m_pSystem != nullptr && GetInt32(m_pSystem, tagSYSTEM_CTL::dedicatedDb) != 0;
}

BOOL CMachinePropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The grid object has to be attached to its control before it can be set up and filled.
    m_wndGrid.SubclassDlgItem(IDC_MACHINE_GRID, this);
    m_wndGrid.Initialize();
    FillRows();
    m_wndGrid.SetCurrentCell(1, 1);
    m_wndGrid.SetFocus();
    return TRUE;
}

void CMachinePropertyPage::FillRows()
{
    FillMachineGrid(m_wndGrid, LoadMachineRows(m_pHosts, m_nHosts, m_pDatabases, m_nDatabases, DedicatedDatabase()));
}

BOOL CMachinePropertyPage::OnSetActive()
{
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

BOOL CMachinePropertyPage::OnWizardFinish()
{
    try {
        const std::vector<MachineRow> rows = ReadMachineGrid(m_wndGrid);
        int row = 0, column = 0;
        CString message;
        if (FindBadMachineCell(rows, &row, &column, &message)) {
            // Rows are numbered from 0 in the vector but from 1 in the grid, so a bad cell in
            // rows[2] selects grid row 3. The column needs no shift.
            m_wndGrid.SetCurrentCell(static_cast<ROWCOL>(row) + 1, static_cast<ROWCOL>(column));
            // Thrown so that a bad cell takes the same way out as other failures, through the
            // handler below.
            ThrowReredavException(message);
        }
        // Nothing is written before every cell passed.
        StoreMachineRows(rows, m_pHosts, m_nHosts, m_pDatabases, m_nDatabases, DedicatedDatabase());
    } catch (CReredavException* e) {
        // The text is copied first, since Delete frees the exception that holds it.
        const CString text = e->m_strMessage;
        e->Delete();
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        // The focus is not set here but left to OnIdleUpdateCmdUI, which runs once the message box
        // is gone.
        m_bFocusPending = TRUE;
        return FALSE;
    } catch (CException* e) {
        const CString text = ExceptionText(e);
        e->Delete();
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        m_bFocusPending = TRUE;
        return FALSE;
    } catch (...) {
        AfxMessageBox("Exception trapped.", MB_OK | MB_ICONSTOP);
        m_bFocusPending = TRUE;
        return FALSE;
    }
    return CPropertyPage::OnWizardFinish();
}

LRESULT CMachinePropertyPage::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    UpdateDialogControls(this, FALSE);
    if (m_bFocusPending) {
        m_wndGrid.SetFocus();
        // Cleared after one use; otherwise each idle pass would pull the focus back to the grid.
        m_bFocusPending = FALSE;
    }
    return 0;
}
