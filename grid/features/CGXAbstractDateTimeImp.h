// Dates and times to text and back; one process-wide object shared by both implementations.
#pragma once

#include <afx.h>

#include <ctime>

// The date-time record: six signed 16-bit fields, then two words that stay zero (16 bytes).
// Month 0 means the record holds no date.
struct GXDateTimeRecord {
    short nYear;  // full year
    short nMonth; // 1-12, 0 = no date
    short nDay;
    short nHour;
    short nMinute;
    short nSecond;
    short nReserved[2];
};

class CGXAbstractDateTimeImp {
public:
    virtual ~CGXAbstractDateTimeImp() {}
    virtual void UpdateSettings() = 0;
    // Order: 0 day-month-year, 1 month-day-year, 2 year-month-day, 3 not known.
    virtual int GetDateOrder(BOOL bReload, BOOL* pbFourDigitYear, char* pcDateSep) = 0;
    virtual char GetTimeSeparator(BOOL bReload) = 0;
    // nOrder 0..2 as above; 3 takes the locale's order.
    virtual BOOL ParseDateTime(GXDateTimeRecord& rec, LPCTSTR pszText, int nOrder) = 0;
    virtual BOOL ParseDateTimeTm(struct tm& tmOut, LPCTSTR pszText, int nOrder) = 0;
    virtual void FormatDateTime(CString& strOut, const GXDateTimeRecord& rec) = 0;
    virtual void FormatTime(CString& strOut, const CTime& time) = 0;
};

void AFXAPI GXUpdateDateTimeSettings();
// 3 when no date/time feature is installed.
int AFXAPI GXGetDateOrder(BOOL bReload, BOOL* pbFourDigitYear, char* pcDateSep);
// ':' when no date/time feature is installed.
char AFXAPI GXGetTimeSeparator(BOOL bReload);
