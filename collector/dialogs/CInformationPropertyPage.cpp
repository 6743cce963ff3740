#include "CInformationPropertyPage.h"

#include "resource.h"

CInformationPropertyPage::CInformationPropertyPage(UINT nIDTemplate, const InformationFieldTable& table)
    // A wizard shows the page's caption: both pages carry the wizard's.
    : CPropertyPage(nIDTemplate, IDS_INFORMATION_WIZARD), m_table(table), m_values(table.count)
{
    Load();
}

CString CInformationPropertyPage::Value(LPCTSTR key) const
{
    for (int i = 0; i < m_table.count; ++i) {
        if (lstrcmp(m_table.fields[i].key, key) == 0) return m_values[i];
    }
    return CString();
}

void CInformationPropertyPage::Load()
{
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < m_table.count; ++i) {
        const InformationField& f = m_table.fields[i];
        CString value = app ? app->GetProfileString(m_table.section, f.key, "") : CString();
        if (value.IsEmpty() && f.emptyDefault) value = f.emptyDefault;
        m_values[i] = value;
    }
}

void CInformationPropertyPage::Store()
{
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (int i = 0; i < m_table.count; ++i) {
        app->WriteProfileString(m_table.section, m_table.fields[i].key, m_values[i]);
    }
}

BOOL CInformationPropertyPage::OnInitDialog()
{
    // The list must hold its items before the exchange selects the stored one.
    for (int i = 0; i < m_table.count; ++i) {
        if (!m_table.fields[i].industryList) continue;
        for (int k = 0; k < kIndustryCount; ++k)
            SendDlgItemMessage(m_table.fields[i].control, CB_ADDSTRING, 0, (LPARAM)kIndustries[k]);
    }
    return CPropertyPage::OnInitDialog();
}

void CInformationPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < m_table.count; ++i) {
        const InformationField& f = m_table.fields[i];
        if (f.industryList) {
            DDX_CBString(pDX, f.control, m_values[i]);
        } else {
            DDX_Text(pDX, f.control, m_values[i]);
        }
        if (f.limit > 0) DDV_MaxChars(pDX, m_values[i], f.limit);
        // An address cut short reaches nobody: one character more shows a paste that is too
        // long, and leaving the page refuses it.
        if (f.address && f.limit > 0 && !pDX->m_bSaveAndValidate)
            SendDlgItemMessage(f.control, EM_LIMITTEXT, f.limit + 1, 0);
    }
}

bool CInformationPropertyPage::LeavePage()
{
    // A failed exchange has already shown its box and put the focus on its field.
    if (!UpdateData(TRUE)) return false;
    const int missing = FirstMissingInformation(m_table, m_values.data());
    if (missing >= 0) {
        AfxMessageBox(m_table.fields[missing].missing, MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(GetDlgItem(m_table.fields[missing].control));
        return false;
    }
    return true;
}

void CInformationPropertyPage::StoreWizard()
{
    const CPropertySheet* sheet = static_cast<CPropertySheet*>(GetParent());
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<CInformationPropertyPage*>(sheet->GetPage(i))) page->Store();
    }
}
