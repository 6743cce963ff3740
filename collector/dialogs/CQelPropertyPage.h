// The second information page: the sales representative who asked for the analysis (profile
// section "Qel").
#pragma once

#include "CInformationPropertyPage.h"

class CQelPropertyPage : public CInformationPropertyPage {
public:
    CQelPropertyPage();

protected:
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
};
