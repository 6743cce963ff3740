/*
 * Moves one record's fields between a buffer and dialog controls through a list of texts, one per
 * row of the field table. Showing the page fills the texts from the record, and the exchange puts
 * them into the controls. Next runs the exchange backwards, looks for missing fields and only then
 * writes the record. The owner must set the record pointer before the page is first shown, because
 * it is read once.
 */
#include "CRecordPropertyPage.h"

#include "PageTransfer.h"
#include "reredav_res.h"

IMPLEMENT_DYNAMIC(CRecordPropertyPage, CPropertyPage)

CRecordPropertyPage::CRecordPropertyPage(UINT nIDTemplate, const WizardPageFields& fields)
    : CPropertyPage(nIDTemplate), m_values(static_cast<std::size_t>(fields.count)), m_fields(fields)
{
}

BOOL CRecordPropertyPage::OnInitDialog()
{
    // The load comes before the base class call, whose data exchange copies the texts into the
    // controls; the industry list must also be filled by then for its entry to be selected.
    if (m_pRecord != nullptr) LoadPage(m_fields, m_pRecord, m_values.data());
    for (int i = 0; i < m_fields.count; ++i) {
        const WizardField& f = m_fields.fields[i];
        if (f.control == IDC_CUST_INDUSTRY) {
            SendDlgItemMessage(f.control, CB_RESETCONTENT, 0, 0);
            for (int n = 0; n < kIndustryCount; ++n)
                SendDlgItemMessage(f.control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kIndustries[n]));
        } else {
            SendDlgItemMessage(f.control, EM_LIMITTEXT, EntryLimit(f), 0);
        }
    }
    return CPropertyPage::OnInitDialog();
}

void CRecordPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < m_fields.count; ++i) {
        const WizardField& f = m_fields.fields[i];
        CString& value = m_values[static_cast<std::size_t>(i)];
        if (f.control == IDC_CUST_INDUSTRY) {
            // An industry the list does not hold is kept as the record had it, not emptied.
            if (pDX->m_bSaveAndValidate && SendDlgItemMessage(f.control, CB_GETCURSEL, 0, 0) == CB_ERR) continue;
            DDX_CBStringExact(pDX, f.control, value);
        } else {
            DDX_Text(pDX, f.control, value);
        }
        DDV_MaxChars(pDX, value, static_cast<int>(f.field.width));
        // DDV_MaxChars has just set the limit to the field width, so the page's own entry limit is
        // put back.
        if (!pDX->m_bSaveAndValidate && f.control != IDC_CUST_INDUSTRY)
            SendDlgItemMessage(f.control, EM_LIMITTEXT, EntryLimit(f), 0);
    }
}

bool CRecordPropertyPage::Validate()
{
    if (!TransferPageOrReport(*this)) return false;
    const int missing = FirstMissingField(m_fields, m_values.data());
    if (missing < 0) return true;
    AfxMessageBox(m_fields.fields[missing].missing, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* control = GetDlgItem(m_fields.fields[missing].control)) control->SetFocus();
    return false;
}

void CRecordPropertyPage::CopyToRecord()
{
    if (m_pRecord != nullptr) StorePage(m_fields, m_pRecord, m_values.data());
}

LRESULT CRecordPropertyPage::OnWizardNext()
{
    // Returning -1 keeps the wizard on this page, with the record untouched.
    if (!Validate()) return -1;
    CopyToRecord();
    return CPropertyPage::OnWizardNext();
}
