// A wizard page over one fixed-width record, driven by its field table: it loads the record once
// when first shown (required fields left empty show "?"), refuses Next while a required field is
// missing, and copies itself into the record only when left forward.
#pragma once

#include <afxdlgs.h>

#include <vector>

#include "WizardFields.h"

class CRecordPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CRecordPropertyPage)
public:
    CRecordPropertyPage(UINT nIDTemplate, const WizardPageFields& fields);

    unsigned char* m_pRecord = nullptr;
    std::vector<CString> m_values;  // one text per field, in table order

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnWizardNext() override;
    // Copies the texts into the record.
    void CopyToRecord();
    // Moves the controls into the texts and checks the required fields; false keeps the page.
    bool Validate();

    const WizardPageFields& m_fields;
};
