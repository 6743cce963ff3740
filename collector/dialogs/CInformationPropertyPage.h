// A wizard page whose fields come from an InformationFieldTable: loaded from the profile section
// when the page is made, checked when the user leaves it, and written back with every other page
// when the wizard ends with Finish, so a cancelled wizard leaves the profile as it was.
#pragma once

#include <afxwin.h>
#include <afxdlgs.h>

#include <vector>

#include "InformationFields.h"

class CInformationPropertyPage : public CPropertyPage {
public:
    CInformationPropertyPage(UINT nIDTemplate, const InformationFieldTable& table);

    // The value of a field by its profile key (empty when there is no such key).
    CString Value(LPCTSTR key) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Takes the dialog data and checks it (a warning and the focus on the first missing field).
    // FALSE keeps the page open.
    bool LeavePage();
    // Finish: every information page of the sheet stores its fields in the profile.
    void StoreWizard();

    const InformationFieldTable& m_table;
    std::vector<CString> m_values;

private:
    void Load();
    void Store();
};
