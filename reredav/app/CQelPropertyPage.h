// Second wizard page: the sales representative or business partner who asked for the analysis
// (the 1184-byte sales-representative record).
#pragma once

#include "CRecordPropertyPage.h"

class CQelPropertyPage : public CRecordPropertyPage {
    DECLARE_DYNCREATE(CQelPropertyPage)
public:
    CQelPropertyPage();

    void StoreToRecord() { CopyToRecord(); }

protected:
    BOOL OnSetActive() override;
};
