/*
 * Loads a system record into page members when the page opens and writes the edited values back
 * when the user moves on. OnInitDialog fills the members, DoDataExchange moves them to and from
 * the controls, and both wizard buttons go through Leave, which checks before it stores. The
 * record and flag pointers are borrowed and must be set before the page opens; where one is null,
 * its part is neither loaded nor stored.
 */
#include "CSAPPropertyPage.h"

#include "FieldCodec.h"
#include "PageTransfer.h"
#include "WizardFields.h"
#include "reredav_res.h"

using namespace qel::reduction;

IMPLEMENT_DYNCREATE(CSAPPropertyPage, CPropertyPage)

CSAPPropertyPage::CSAPPropertyPage() : CPropertyPage(IDD_SAP_PAGE) {}

BOOL CSAPPropertyPage::OnInitDialog()
{
    double installed = 0.0;
    if (m_pSystem != nullptr) {
        m_strSid = GetText(m_pSystem, tagSYSTEM_CTL::sid).c_str();
        m_strRelease = GetText(m_pSystem, tagSYSTEM_CTL::release).c_str();
        m_strDbName = GetText(m_pSystem, tagSYSTEM_CTL::dbSystem).c_str();
        m_strDbRelease = GetText(m_pSystem, tagSYSTEM_CTL::dbRelease).c_str();
        m_strNetwork = GetText(m_pSystem, tagSYSTEM_CTL::network).c_str();
        m_nUsers = GetInt32(m_pSystem, tagSYSTEM_CTL::users);
        m_nDbSize = GetInt32(m_pSystem, tagSYSTEM_CTL::dbSize);
        installed = GetDouble(m_pSystem, tagSYSTEM_CTL::installDate);
    }
    if (m_pKernel64 != nullptr) m_bKernel64 = *m_pKernel64 != 0;
    if (m_pDatabase64 != nullptr) m_bDatabase64 = *m_pDatabase64 != 0;
    // These three are set directly because DoDataExchange does not cover them; Leave does not
    // write them back either.
    SetDlgItemText(IDC_SAP_SID, m_strSid);
    SetDlgItemText(IDC_SAP_RELEASE, m_strRelease);
    SetDlgItemText(IDC_SAP_DBNAME, m_strDbName);

    m_installed.SetFormat("M/d/yyyy");
    m_installed.SetModeFlags(1, 0);
    m_installed.SetDateTime(COleDateTime(ShownInstallDate(installed)));
    m_installed.AttachDlgItem(IDC_SAP_INSTALLED, this, 1, 0x40010000, 512);
    SendDlgItemMessage(IDC_SAP_DBRELEASE, EM_LIMITTEXT, tagSYSTEM_CTL::dbRelease.width, 0);
    SendDlgItemMessage(IDC_SAP_NETWORK, EM_LIMITTEXT, tagSYSTEM_CTL::network.width, 0);
    // Comes last because the base call runs UpdateData(FALSE), which copies the members loaded
    // above into the controls.
    return CPropertyPage::OnInitDialog();
}

void CSAPPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SAP_DBRELEASE, m_strDbRelease);
    DDV_MaxChars(pDX, m_strDbRelease, static_cast<int>(tagSYSTEM_CTL::dbRelease.width));
    DDX_Text(pDX, IDC_SAP_NETWORK, m_strNetwork);
    DDV_MaxChars(pDX, m_strNetwork, static_cast<int>(tagSYSTEM_CTL::network.width));
    DDX_Text(pDX, IDC_SAP_DBSIZE, m_nDbSize);
    DDX_Text(pDX, IDC_SAP_USERS, m_nUsers);
    DDX_Check(pDX, IDC_SAP_DATABASE64, m_bDatabase64);
    DDX_Check(pDX, IDC_SAP_KERNEL64, m_bKernel64);
}

BOOL CSAPPropertyPage::OnSetActive()
{
    // The buttons belong to the sheet, not the page, so they are set again at each activation.
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK |
                                                                (kLastPage ? PSWIZB_FINISH : PSWIZB_NEXT));
    return CPropertyPage::OnSetActive();
}

// Does all checks before the first write, so a false result leaves the record and both flags
// unchanged.
bool CSAPPropertyPage::Leave()
{
    if (!TransferPageOrReport(*this)) return false;
    // What the user is typing is committed first; a typed date refused, or a day still waiting for
    // a month that has it, is no installation date the user gave.
    const bool typed = m_installed.CommitTyping() != FALSE;
    const COleDateTime installed = m_installed.GetDateTime();
    if (!typed || !IsInstallDateAcceptable(installed, COleDateTime::GetCurrentTime())) {
        AfxMessageBox("Please enter a valid installation date.", MB_OK | MB_ICONEXCLAMATION);
        m_installed.SetFocus();
        return false;
    }
    if (m_pSystem != nullptr) {
        SetDouble(m_pSystem, tagSYSTEM_CTL::installDate,
                  InstallDateToStore(GetDouble(m_pSystem, tagSYSTEM_CTL::installDate), installed));
        StoreFieldText(m_pSystem, tagSYSTEM_CTL::dbRelease, m_strDbRelease);
        StoreFieldText(m_pSystem, tagSYSTEM_CTL::network, m_strNetwork);
        SetInt32(m_pSystem, tagSYSTEM_CTL::users, m_nUsers);
        SetInt32(m_pSystem, tagSYSTEM_CTL::dbSize, m_nDbSize);
    }
    // Any checked state is stored as exactly 1.
    if (m_pKernel64 != nullptr) *m_pKernel64 = m_bKernel64 ? 1 : 0;
    if (m_pDatabase64 != nullptr) *m_pDatabase64 = m_bDatabase64 ? 1 : 0;
    return true;
}

LRESULT CSAPPropertyPage::OnWizardNext()
{
    // -1 keeps the wizard on this page; 0 would move it on.
    if (!Leave()) return -1;
    return CPropertyPage::OnWizardNext();
}

BOOL CSAPPropertyPage::OnWizardFinish()
{
    // FALSE keeps the sheet open so that the user can correct the entry.
    if (!Leave()) return FALSE;
    return CPropertyPage::OnWizardFinish();
}
