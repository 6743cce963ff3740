// Dates and times through the OLE date type and its locale-aware parsing and formatting.
#pragma once

#include "CGXAbstractDateTimeImp.h"

class CGXOleDateTimeImp : public CGXAbstractDateTimeImp {
public:
    void UpdateSettings() override {}
    int GetDateOrder(BOOL, BOOL*, char*) override { return 3; }
    char GetTimeSeparator(BOOL) override { return 0; }
    BOOL ParseDateTime(GXDateTimeRecord& rec, LPCTSTR pszText, int nOrder) override;
    BOOL ParseDateTimeTm(struct tm& tmOut, LPCTSTR pszText, int nOrder) override;
    void FormatDateTime(CString& strOut, const GXDateTimeRecord& rec) override;
    void FormatTime(CString& strOut, const CTime& time) override;

    // The local time of a value: "%c" when it has a time of day, else "%x". Shared by both
    // implementations.
    static void PASCAL FormatCTime(CString& strOut, const CTime& time);
};

// Creates the OLE implementation unless a date/time feature is installed.
void AFXAPI GXInstallOleDateTime();
