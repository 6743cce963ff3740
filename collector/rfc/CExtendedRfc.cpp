/*
 * Runs two statistics modules by handing the base facade's dispatch a fixed module key and this
 * object's own parameter and row records. A call comes first; the counts, line reads and frees
 * that follow use the same key and so reach the tables of the same request class. The line reads
 * leave their values in a member row, which the next line overwrites.
 */
#include "CExtendedRfc.h"

IMPLEMENT_DYNCREATE(CExtendedRfc, CBaseRfc)

namespace {
const char kSummary[] = "SAPTUNE_GET_SUMMARY_STATISTIC/x";
const char kWorkload[] = "SAPWL_STATREC_READ_FILE/x";
} // namespace

CExtendedRfc::~CExtendedRfc() {
    // The base destructor does the rest: cancel, close, wait for idle, delete the request objects.
    Cancel();
}

// Sets these six members and no others, so whatever else the caller has put in the record stays.
void CExtendedRfc::PresetStatisticRead(SapwlStatrecReadFileParams& p) {
    p.m_NO_OF_RECORDS = "-1";
    p.m_READ_WORKPROCESS = "FFFF";
    p.m_READ_START_OFFSET = "-1";
    p.m_STATISTIC_VERSION = "-1";
    p.m_READ_CONTINUE_RECORDNO = "0";
    p.m_READ_FORWARD = "X";
}

void CExtendedRfc::SaptuneGetSummaryStatistic() { CallModule(kSummary, &m_SaptuneGetSummaryStatisticParams); }

unsigned CExtendedRfc::SaptuneGetSummaryStatisticBufferStatisticCount() {
    return ModuleTableCount(kSummary, "BUFFER_STATISTIC");
}

void CExtendedRfc::SaptuneGetSummaryStatisticBufferStatisticLine(unsigned line) {
    ModuleTableLine(kSummary, "BUFFER_STATISTIC", &m_SaptuneGetSummaryStatisticBufferStatisticRow, line);
}

void CExtendedRfc::SapwlStatrecReadFile() { CallModule(kWorkload, &m_SapwlStatrecReadFileParams); }

unsigned CExtendedRfc::SapwlStatrecReadFileV2BtcStepRecordsCount() {
    return ModuleTableCount(kWorkload, "V2_BTC_STEP_RECORDS");
}

void CExtendedRfc::SapwlStatrecReadFileV2BtcStepRecordsLine(unsigned line) {
    // Tested before the reset, so a cancel raised here leaves the previous line's values in the
    // row.
    CheckCancelForLine(line);
    m_SapwlStatrecReadFileV2BtcStepRecordsRow.Reset();
    ModuleTableLine(kWorkload, "V2_BTC_STEP_RECORDS", &m_SapwlStatrecReadFileV2BtcStepRecordsRow, line);
}

unsigned CExtendedRfc::SapwlStatrecReadFileV2NormalRecordsCount() {
    return ModuleTableCount(kWorkload, "V2_NORMAL_RECORDS");
}

void CExtendedRfc::SapwlStatrecReadFileV2NormalRecordsLine(unsigned line) {
    CheckCancelForLine(line);
    // The reset has to precede the read; after it, the values just read would be wiped.
    m_SapwlStatrecReadFileV2NormalRecordsRow.Reset();
    ModuleTableLine(kWorkload, "V2_NORMAL_RECORDS", &m_SapwlStatrecReadFileV2NormalRecordsRow, line);
}

CRfcRequest* CExtendedRfc::SapwlStatrecReadFileTable(const char* table) const {
    return ModuleTableRequest(kWorkload, table);
}

void CExtendedRfc::SaptuneGetSummaryStatisticFreeTables() { ModuleFreeTables(kSummary); }

void CExtendedRfc::SapwlStatrecReadFileFreeTables() { ModuleFreeTables(kWorkload); }
