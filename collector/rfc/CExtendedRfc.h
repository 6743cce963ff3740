// A facade whose two statistics modules run through their extended request classes, which ask
// only for the tables the capture reads (the "/x" entries of RfcReleaseDispatch).
#pragma once

#include "CBaseRfc.h"

class CExtendedRfc : public CBaseRfc {
    DECLARE_DYNCREATE(CExtendedRfc)
public:
    CExtendedRfc() {}
    ~CExtendedRfc() override; // never throws

    // Every record of every work process, read forwards; the first read goes by time.
    static void PresetStatisticRead(SapwlStatrecReadFileParams& p);

    void SaptuneGetSummaryStatistic() override;
    unsigned SaptuneGetSummaryStatisticBufferStatisticCount() override;
    void SaptuneGetSummaryStatisticBufferStatisticLine(unsigned line) override;
    void SapwlStatrecReadFile() override;
    unsigned SapwlStatrecReadFileV2BtcStepRecordsCount() override;
    // Both line readers first mark every numeric member not collected ("-1"), so that a member
    // the partner's layout lacks never keeps the previous line's value.
    void SapwlStatrecReadFileV2BtcStepRecordsLine(unsigned line) override;
    unsigned SapwlStatrecReadFileV2NormalRecordsCount() override;
    void SapwlStatrecReadFileV2NormalRecordsLine(unsigned line) override;
    // The free operations empty the extended objects' tables: the capture frees the workload
    // tables after every read, and they would otherwise hold the last read's lines until the next.
    void SaptuneGetSummaryStatisticFreeTables() override;
    void SapwlStatrecReadFileFreeTables() override;

    // The object holding the last statistics read's table (V2_BTC_STEP_RECORDS or
    // V2_NORMAL_RECORDS), for a reader of its lines in place; null before the first read.
    CRfcRequest* SapwlStatrecReadFileTable(const char* table) const;
};
